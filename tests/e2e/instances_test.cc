// The built plug-in runs the instance, instance action and profile commands against a scripted
// API on 127.0.0.1, as the host would start it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"

namespace {

using e2e::kAsUser;
using e2e::Targets;

// Checks the instance, instance action and profile commands from the command line through to the
// HTTP request and back to the printed text. Tests that script their own FakeServer build an
// ApiHome on it, run commands and then inspect the recorded requests; paging and filters go
// through shared e2e helpers. Request counts matter as much as output here, since they show that a
// declined or refused command stopped before reaching the API. The counts grow over a whole test,
// so a run added in the middle shifts the later numbers and indexes.
TEST(InstanceCommands, ThreePagesAreOneTableAndTheirJSONOneArray) {
  support::FakeServer api;
  // Builds page n: for n = 2 it holds instance i2, named vm-i2, at 10.0.0.2. An empty next means
  // the last page, which must carry no next link, or the listing would go on.
  e2e::ServeThreePages(api, "/v1/instances", [](int n, const std::string& next) {
    const std::string id = "i" + std::to_string(n);
    return R"({"instances":[{"id":")" + id + R"(","name":"vm-)" + id + R"(","created_at":")" +
           e2e::HoursAgo(3) +
           R"(","status":"running","bandwidth":1000,"zone":{"name":"region-a-1"},)"
           R"("primary_network_interface":{"id":"n","name":"eth0","primary_ipv4_address":"10.0.0.)" +
           std::to_string(n) + R"("}}])" +
           (next.empty() ? "" : R"(,"next":{"href":")" + next + R"("})") + "}";
  });
  e2e::ApiHome home(api);
  auto table = home.Run({"instances"});
  // The header appears once, above the rows of all three pages. The last column is not padded to
  // its header: a row ends with the dash and three spaces.
  EXPECT_EQ(table.out,
            std::string("Listing instances") + kAsUser +
                "ID   Name    Address    Profile   Image   Created       Status    VPC   "
                "Zone         Bandwidth   Resource Group   \n"
                "i1   vm-i1   10.0.0.1   -         -       3 hours ago   running   -     "
                "region-a-1   1000        -   \n"
                "i2   vm-i2   10.0.0.2   -         -       3 hours ago   running   -     "
                "region-a-1   1000        -   \n"
                "i3   vm-i3   10.0.0.3   -         -       3 hours ago   running   -     "
                "region-a-1   1000        -   \n");
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.exit_code, 0);

  auto json = home.Run({"instances", "--json"});
  e2e::ExpectArrayHolding(json, {"i1", "i2", "i3"});
  // The output has its own key order: bandwidth comes first although the reply starts with the id.
  EXPECT_TRUE(json.out.starts_with("[\n    {\n        \"bandwidth\": 1000,\n")) << json.out;
  const auto requests = api.Requests();
  // Both runs walk all three pages, which makes six requests. Index 2 is therefore the last page
  // of the table run, and its query has the version added to the start token.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[2].target, "/v1/instances?start=t3&version=2019-01-01");
  EXPECT_EQ(requests[0].Header("Authorization"), e2e::kToken);
}

TEST(InstanceCommands, EmptyListsAnAPIErrorAndAWrongArgumentCount) {
  support::FakeServer api;
  api.On("GET", "/v1/instances").Reply(200, R"({"instances":[]})");
  api.On("GET", "/v1/instances/i1/actions").Reply(200, R"({"actions":[]})");
  api.On("GET", "/v1/instance/profiles").Reply(200, R"({"profiles":[]})");
  api.On("GET", "/v1/instances/gone")
      .Reply(404, R"({"errors":[{"code":"not_found","message":"Instance not found",)"
                  R"("more_info":"https://docs/errors"}]})");
  e2e::ApiHome home(api);
  EXPECT_EQ(home.Run({"instances"}).out,
            std::string("Listing instances") + kAsUser +
                "ID   Name   Address   Profile   Image   Created   Status   VPC   Zone   "
                "Bandwidth   Resource Group   \n");
  // An empty list is not printed alike everywhere: instances and profiles give [], while instance
  // actions give null. Scripts may depend on either form.
  EXPECT_EQ(home.Run({"instances", "--json"}).out, "[]");
  EXPECT_EQ(home.Run({"instance-actions", "i1", "--json"}).out, "null");
  EXPECT_EQ(home.Run({"instance-profiles", "--json"}).out, "[]");

  auto missing = home.Run({"instance", "gone"});
  // The more_info link of the API's error is joined to its message on the same line, and the error
  // goes to standard output.
  EXPECT_EQ(missing.out, std::string("Getting instance gone") + kAsUser +
                             "FAILED\nInstance not found For more details, refer to "
                             "https://docs/errors\n\n\n");
  EXPECT_EQ(missing.exit_code, 1);
  // The count is taken just before the run, so the comparison after it shows that a missing action
  // id is refused without a request.
  const std::size_t sent = api.Requests().size();
  auto wrong = home.Run({"instance-action", "i1"});
  EXPECT_EQ(wrong.out, "FAILED\ninstance id and action id are required\n\n");
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_EQ(api.Requests().size(), sent);
}

TEST(InstanceCommands, ADeclinedAndAForcedDeleteAndADeclinedStop) {
  support::FakeServer api;
  api.On("DELETE", "/v1/instances/i1").Reply(204);
  e2e::ApiHome home(api);
  auto declined = home.Run({"instance-delete", "i1"}, "n\n");
  EXPECT_EQ(declined.out,
            "This will delete instance i1 and cannot be undone. Continue?> n\nAborted.\n");
  EXPECT_EQ(declined.exit_code, 0);
  // A declined stop exits with 2, unlike a declined delete, which exits with 0, and its question
  // is worded differently.
  auto stop = home.Run({"instance-stop", "i1"}, "n\n");
  EXPECT_EQ(stop.out, "stop server instance: i1?> n\nAborted.\n");
  EXPECT_EQ(stop.exit_code, 2);
  // This has to stand before the forced delete, which does send a request.
  EXPECT_TRUE(api.Requests().empty());

  // With --force the question is skipped, so the output starts at the progress line and no answer
  // is supplied.
  auto forced = home.Run({"instance-delete", "i1", "--force"});
  EXPECT_EQ(forced.out,
            std::string("Deleting instance i1") + kAsUser + "OK\nInstance i1 is deleted.\n");
  EXPECT_EQ(forced.exit_code, 0);
  EXPECT_EQ(Targets(api), (std::vector<std::string>{"DELETE /v1/instances/i1?version=2019-01-01"}));
}

TEST(InstanceCommands, CreateReadsUserDataAndNetworkInterfacesFromFiles) {
  support::FakeServer api;
  api.On("POST", "/v1/instances")
      .Reply(201, R"({"id":"i9","name":"web","status":"pending","bandwidth":1000})");
  e2e::ApiHome home(api);
  support::WriteFile(home.path() / "init.yaml", "#cloud-config\nruncmd: [ls]\n");
  support::WriteFile(
      home.path() / "nics.json",
      R"([{"name":"eth1","subnet":{"id":"sub-2"},"security_groups":[{"id":"sg"}]}])");
  // A leading @ makes the value a file to read. The user data is sent as text with its line
  // breaks, the interfaces are parsed as JSON, and k1,k2 is split into two key objects.
  auto created =
      home.Run({"instance-create", "web", "vpc-1", "z1", "bx2-2x8", "sub-1", "1000", "--user-data",
                "@" + (home.path() / "init.yaml").string(), "--network-interface",
                "@" + (home.path() / "nics.json").string(), "--key-ids", "k1,k2", "--json"});
  EXPECT_EQ(created.exit_code, 0) << created.out << created.err;
  EXPECT_TRUE(created.out.starts_with("{\n    \"bandwidth\": 1000,\n")) << created.out;
  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The body is compared as exact text, with its keys in alphabetical order. The subnet argument
  // sub-1 becomes the primary interface, named "primary", while the interface from the file goes
  // into network_interfaces. No argument names the resource group rg-1; it comes from the
  // configured home.
  EXPECT_EQ(
      requests[0].body,
      R"({"bandwidth":1000,"keys":[{"id":"k1"},{"id":"k2"}],"name":"web",)"
      R"("network_interfaces":[{"name":"eth1","security_groups":[{"id":"sg"}],)"
      R"("subnet":{"id":"sub-2"}}],"primary_network_interface":{"name":"primary",)"
      R"("subnet":{"id":"sub-1"}},"profile":{"name":"bx2-2x8"},"resource_group":{"id":"rg-1"},)"
      R"("user_data":"#cloud-config\nruncmd: [ls]\n","vpc":{"id":"vpc-1"},"zone":{"name":"z1"}})");

  // The @ names a folder here, which cannot be read as a file. The reason after the colon is left
  // out of the comparison, and the request count stays at one because the command fails before
  // sending.
  auto folder = home.Run({"instance-create", "web", "vpc-1", "z1", "bx2-2x8", "sub-1", "1000",
                          "--network-interface", "@" + home.path().string()});
  EXPECT_TRUE(folder.out.starts_with("FAILED\nfailed reading file @" + home.path().string() + ": "))
      << folder.out;
  EXPECT_EQ(folder.exit_code, 1);
  EXPECT_EQ(api.Requests().size(), 1u);
}

TEST(InstanceCommands, ListFiltersReachTheQueryOfEveryPage) {
  // The expected queries are sorted by parameter name, whatever the order of the flags. In a value
  // a space becomes + and a slash %2F, so "vpc 1/2" is sent as vpc+1%2F2. An empty --zone adds no
  // parameter at all.
  e2e::ExpectFiltersOnEveryPage({
      {{"instances", "--resource-group-id", "rg-2", "--zone", "region-a-1", "--subnet-id", "sub-1",
        "--vpc-id", "vpc-1"},
       "/v1/instances",
       "instances",
       "network_interfaces.subnet.id=sub-1&resource_group.id=rg-2&version=2019-01-01&"
       "vpc.id=vpc-1&zone.name=region-a-1"},
      {{"instances", "--vpc-id", "vpc 1/2"},
       "/v1/instances",
       "instances",
       "version=2019-01-01&vpc.id=vpc+1%2F2"},
      {{"instances", "--zone", ""}, "/v1/instances", "instances", "version=2019-01-01"},
  });
}

TEST(InstanceCommands, UpdateSendsTheProfileGivenAndNeedsOneOfItsFlags) {
  support::FakeServer api;
  // One reply serves both accepted updates below; the second run is judged by the body it sends.
  api.On("PATCH", "/v1/instances/i1")
      .Reply(200, R"({"id":"i1","name":"web","status":"running","profile":{"name":"bx2-4x16"}})");
  e2e::ApiHome home(api);
  auto resized = home.Run({"instance-update", "i1", "--profile", "bx2-4x16"});
  EXPECT_TRUE(resized.out.starts_with(std::string("Updating instance i1") + kAsUser +
                                      "                     \n"
                                      "ID                i1   \n"
                                      "Name              web   \n"
                                      "Profile           bx2-4x16   \n"))
      << resized.out;
  EXPECT_EQ(resized.exit_code, 0);
  // Given, an empty profile goes with the other changes for the API to judge.
  EXPECT_EQ(home.Run({"instance-update", "i1", "--name", "web", "--profile=", "--json"}).exit_code,
            0);
  // On its own, an empty profile does not count as a flag given, so the command is refused, while
  // beside --name it is accepted.
  auto nothing = home.Run({"instance-update", "i1", "--profile", "", "--json"});
  EXPECT_EQ(nothing.out, "FAILED\nPlease pass at least one of the flags.\n\n");
  EXPECT_EQ(nothing.exit_code, 1);

  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, R"({"profile":{"name":"bx2-4x16"}})");
  // The empty profile is sent as an empty object, without a name key.
  EXPECT_EQ(requests[1].body, R"({"name":"web","profile":{}})");
}

}  // namespace
