// The built plug-in runs the VPC, subnet and floating-IP commands against a scripted API on
// 127.0.0.1, as the host would start it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "e2e/api_home.h"

namespace {

using e2e::kAsUser;
using e2e::Targets;

// One handler plays both pages of the list. A request whose query begins with "start=tok2" gets
// the second page; any other gets the first, whose "next" link leads back to this server with that
// token. The create and the declined delete then run against the same home, so the request log at
// the end covers all three commands in order.
TEST(NetworkCommands, VpcsOverTwoPagesACreateAndADeclinedDelete) {
  support::FakeServer api;
  api.On("GET", "/v1/vpcs").Handle([&](const support::RecordedRequest& r) {
    if (r.query().starts_with("start=tok2")) {
      return support::Answer{.body = R"({"vpcs":[{"id":"v2","name":"b","status":"pending"}]})"};
    }
    // The two records differ on purpose. The first fills each optional column, and its
    // sixteen-character group ID is cut to eight, giving "rg(01234567-.)". The second, on the
    // other page, leaves out "is_default" and "resource_group", which must print as "no" and "-".
    // Neither has a creation time, hence "a long while ago" in both rows.
    return support::Answer{
        .body = R"({"vpcs":[{"id":"v1","name":"alpha","is_default":true,"status":"available",)"
                R"("resource_group":{"id":"0123456789abcdef","name":"rg"}}],)"
                R"("next":{"href":")" +
                api.URL() + R"(/v1/vpcs?start=tok2"}})"};
  });
  api.On("POST", "/v1/vpcs").Reply(201, R"({"id":"v3","name":"net1","status":"pending"})");
  e2e::ApiHome home(api);

  auto list = home.Run({"vpcs"});
  EXPECT_EQ(list.out,
            std::string("Listing vpcs") + kAsUser +
                "ID   Name    Default   Created            Status      Resource Group   \n"
                "v1   alpha   yes       a long while ago   available   rg(01234567-.)   \n"
                "v2   b       no        a long while ago   pending     -   \n");
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.exit_code, 0);

  // No resource group is named on the command line, yet the heading must say "Default" and the
  // body checked below must carry its ID, "rg-1".
  auto created = home.Run({"vpc-create", "net1", "--default"});
  EXPECT_TRUE(created.out.starts_with(std::string("Creating vpc net1 in resource group Default") +
                                      kAsUser + "                    \nID               v3   \n"))
      << created.out;
  EXPECT_EQ(created.exit_code, 0);

  // The "n" is the answer read from standard input. Declining counts as a normal end, so the exit
  // code is 0 and not 1.
  auto declined = home.Run({"vpc-delete", "v1"}, "n\n");
  EXPECT_EQ(declined.out, "This will delete vpc v1 and cannot be undone. Continue?> n\nAborted.\n");
  EXPECT_EQ(declined.exit_code, 0);

  const auto requests = api.Requests();
  // Two list pages and one create make three, which also proves that the declined delete sent
  // nothing. This has to be an ASSERT, as the lines below index into the vector and would read
  // past its end if a request were missing.
  ASSERT_EQ(requests.size(), 3u);
  // The scripted link carries only "start=tok2"; the program adds the version itself and has to do
  // so on followed links too.
  EXPECT_EQ(requests[1].target, "/v1/vpcs?start=tok2&version=2019-01-01");
  EXPECT_EQ(requests[2].body,
            R"({"is_default":true,"name":"net1","resource_group":{"id":"rg-1"}})");
  EXPECT_EQ(requests[2].Header("Authorization"), e2e::kToken);
}

TEST(NetworkCommands, AnIDIsOneEscapedPathSegmentAndDotsAreNeverSent) {
  support::FakeServer api;
  // The route is registered in its escaped form. A slash sent raw would split the ID into two path
  // segments and miss this route, and the message "no such vpc" would not come back.
  api.On("GET", "/v1/vpcs/a%2Fb%20c").Reply(404, R"({"errors":[{"message":"no such vpc"}]})");
  e2e::ApiHome home(api);
  auto escaped = home.Run({"vpc", "a/b c"});
  EXPECT_EQ(escaped.out, std::string("Getting vpc a/b c") + kAsUser + "FAILED\nno such vpc\n\n\n");
  EXPECT_EQ(escaped.err, "FAILED\nFailed to get vpc.\n\n");
  // These IDs have nothing to escape but would change the path: ".." and "." are dot segments that
  // URL handling may resolve away, and an empty ID leaves the path of the collection. For a delete
  // that would mean aiming at something other than one subnet.
  for (const char* id : {"..", ".", ""}) {
    SCOPED_TRACE(id);
    auto refused = home.Run({"subnet-delete", id, "-f"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.out.find("would address another resource"), std::string::npos) << refused.out;
  }
  // The whole list is compared, so the single GET also shows that none of the three refused
  // deletes reached the server.
  EXPECT_EQ(Targets(api), (std::vector<std::string>{"GET /v1/vpcs/a%2Fb%20c?version=2019-01-01"}));
}

TEST(NetworkCommands, ASubnetDetailInAnotherLocaleKeepsTheACLLabel) {
  support::FakeServer api;
  api.On("POST", "/v1/subnets")
      .Reply(201, R"({"id":"s1","name":"a","ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24",)"
                  R"("available_ipv4_address_count":251,"total_ipv4_address_count":256,)"
                  R"("status":"available"})");
  e2e::ApiHome home(api, "de_DE");
  auto r = home.Run({"subnet-create", "a", "vpc-1", "region-a-1", "--ipv4-cidr-block",
                     "10.0.0.0/24", "--resource-group-id", "rg-9"});
  // Labels are padded to the longest, "Ressourcengruppe", 16 characters plus 3 blanks, so values
  // start after 19. The padding counts characters and not bytes: "Verfügbare Adr." is 15
  // characters and gets 4 blanks, although its umlaut takes two bytes in UTF-8. The heading shows
  // the ID "rg-9" since the group was given by ID, while the table's "-" comes from the answer,
  // which holds no group.
  EXPECT_EQ(r.out,
            "Subnetz a wird in der Ressourcengruppe rg-9 unter dem Konto ACME als Benutzer "
            "user@example.com erstellt...\n"
            "                      \n"
            "ID                 s1   \n"
            "Name               a   \n"
            "IPv*               ipv4   \n"
            "IPv4-CIDR          10.0.0.0/24   \n"
            "Verfügbare Adr.    251   \n"
            "Adr. gesamt        256   \n"
            "ACL                -   \n"
            "Erstellt           a long while ago   \n"
            "Status             available   \n"
            "Zone               -   \n"
            "VPC                -   \n"
            "Ressourcengruppe   -   \n");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(api.Requests().size(), 1u);
  // The body is compared as text, so its keys must stay in alphabetical order. "ip_version" comes
  // from the program; no flag here sets it.
  EXPECT_EQ(api.Requests()[0].body,
            R"({"ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24","name":"a",)"
            R"("resource_group":{"id":"rg-9"},"vpc":{"id":"vpc-1"},"zone":{"name":"region-a-1"}})");
}

TEST(NetworkCommands, AFloatingIPIsReservedShownAndUpdatedWithBothFlags) {
  support::FakeServer api;
  // All three routes answer with this same record, so the update's output cannot show the new name
  // "x". What the update asked for is checked in the request body instead.
  const std::string record =
      R"({"id":"f1","address":"169.1.2.3","name":"fip1","status":"available",)"
      R"("target":{"id":"0717abcdef","name":"eth0","primary_ipv4_address":"10.0.0.5"},)"
      R"("zone":{"name":"region-a-1"}})";
  api.On("POST", "/v1/floating_ips").Reply(201, record);
  api.On("GET", "/v1/floating_ips/f1").Reply(200, record);
  api.On("PATCH", "/v1/floating_ips/f1").Reply(200, record);
  e2e::ApiHome home(api);

  // With neither a zone nor a NIC the reserve has nothing to attach the address to and is refused
  // locally. The count of three below, for the reserve, the show and the update, depends on this
  // run sending nothing.
  auto refused = home.Run({"floating-ip-reserve", "f1"});
  EXPECT_EQ(refused.out, "FAILED\nOne of these flags is required: zone, nic-id\n\n");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(home.Run({"floating-ip-reserve", "f1", "--zone", "region-a-1", "--json"}).exit_code, 0);

  auto shown = home.Run({"floating-ip", "f1"});
  EXPECT_EQ(shown.out, std::string("Getting floating IP f1") + kAsUser +
                           "                    \n"
                           "ID               f1   \n"
                           "Address          169.1.2.3   \n"
                           "Name             fip1   \n"
                           "Target           eth0(0717abcd-.)   \n"
                           "Target Type      intf   \n"
                           "Target IP        10.0.0.5   \n"
                           "Created          a long while ago   \n"
                           "Status           available   \n"
                           "Zone             region-a-1   \n"
                           "Resource Group   -   \n");

  auto updated = home.Run({"floating-ip-update", "f1", "--name", "x", "--nic-id", "n1", "--json"});
  EXPECT_EQ(updated.exit_code, 0);
  EXPECT_TRUE(updated.out.starts_with("{\n    \"address\": \"169.1.2.3\",\n")) << updated.out;

  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body,
            R"({"name":"f1","resource_group":{"id":"rg-1"},"zone":{"name":"region-a-1"}})");
  EXPECT_EQ(requests[2].body, R"({"name":"x","target":{"id":"n1"}})");
}

TEST(NetworkCommands, ListFiltersReachTheQueryOfEveryPage) {
  // Each row holds the arguments, the path, the key of the list in the answer, and the query
  // expected. Parameters are sorted by name, with "version" among them: "resource_group.id",
  // "version", "vpc.name", "zone.name". A blank in a query value becomes "+", so "region-a 1" is
  // sent as "region-a+1", unlike the "%20" of a path segment.
  e2e::ExpectFiltersOnEveryPage({
      {{"subnets", "--zone", "region-a 1", "--vpc-name", "web", "--network-acl-id", "acl-1",
        "--resource-group-id", "rg-2"},
       "/v1/subnets",
       "subnets",
       "network_acl.id=acl-1&resource_group.id=rg-2&version=2019-01-01&vpc.name=web&"
       "zone.name=region-a+1"},
      {{"subnets", "--vpc-id", "vpc-1", "--network-acl-name", "acl"},
       "/v1/subnets",
       "subnets",
       "network_acl.name=acl&version=2019-01-01&vpc.id=vpc-1"},
      // An empty filter is not sent.
      {{"subnets", "--zone", "", "--vpc-id="}, "/v1/subnets", "subnets", "version=2019-01-01"},
      {{"vpcs", "--resource-group-id", "rg-2"},
       "/v1/vpcs",
       "vpcs",
       "resource_group.id=rg-2&version=2019-01-01"},
      {{"floating-ips", "--zone", "region-a-2", "--resource-group-id", "rg-2"},
       "/v1/floating_ips",
       "floating_ips",
       "resource_group.id=rg-2&version=2019-01-01&zone.name=region-a-2"},
  });
}

TEST(NetworkCommands, AFilterByIDAndTheSameByNameAreRefusedBeforeAnyRequest) {
  support::FakeServer api;
  e2e::ApiHome home(api);
  // The message names the ID flag first whatever order the command line used, as the cases with
  // the name flag in front show. With "--json" the refusal is still this plain text.
  const std::string vpc = "FAILED\nOnly one of these flags can be used :--vpc-id, --vpc-name\n\n";
  const std::string acl =
      "FAILED\nOnly one of these flags can be used :--network-acl-id, --network-acl-name\n\n";
  const struct {
    std::vector<std::string> args;
    std::string want_out;
  } cases[] = {
      {{"subnets", "--vpc-id", "vpc-1", "--vpc-name", "web"}, vpc},
      // Given, even empty, the two are one too many.
      {{"subnets", "--vpc-id=", "--vpc-name=", "--json"}, vpc},
      {{"subnets", "--network-acl-name", "b", "--zone", "z", "--network-acl-id", "a", "--json"},
       acl},
      // The VPC pair is tested first.
      {{"subnets", "--network-acl-id", "a", "--network-acl-name", "b", "--vpc-name", "v",
        "--vpc-id", "w"},
       vpc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = home.Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 1);
  }
  // One server and one home serve all the cases, so a single check at the end covers every run.
  EXPECT_TRUE(api.Requests().empty());
}

TEST(NetworkCommands, TheACLGatewayAndDefaultACLGivenAreSentInTheBody) {
  support::FakeServer api;
  // The answers are kept minimal because only the exit code and the request body are checked here.
  const std::string subnet = R"({"id":"s1","name":"a","status":"available"})";
  api.On("POST", "/v1/subnets").Reply(201, subnet);
  api.On("PATCH", "/v1/subnets/s1").Reply(200, subnet);
  api.On("POST", "/v1/vpcs").Reply(201, R"({"id":"v3","name":"net1","status":"pending"})");
  e2e::ApiHome home(api);
  const struct {
    std::vector<std::string> args;
    std::string want_body;
  } cases[] = {
      {{"subnet-create", "a", "vpc-1", "region-a-1", "--ipv4-cidr-block", "10.0.0.0/24",
        "--network-acl-id", "acl-1", "--public-gateway", "gw-1"},
       R"({"ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24","name":"a",)"
       R"("network_acl":{"id":"acl-1"},"public_gateway":{"id":"gw-1"},)"
       R"("resource_group":{"id":"rg-1"},"vpc":{"id":"vpc-1"},"zone":{"name":"region-a-1"}})"},
      // Either attachment alone is enough for an update.
      {{"subnet-update", "s1", "--network-acl-id", "acl-2"}, R"({"network_acl":{"id":"acl-2"}})"},
      {{"subnet-update", "s1", "--public-gateway-id", "gw-3"},
       R"({"public_gateway":{"id":"gw-3"}})"},
      {{"subnet-update", "s1", "--name", "b", "--public-gateway-id", "gw-2", "--network-acl-id",
        "acl-2", "--json"},
       R"({"name":"b","network_acl":{"id":"acl-2"},"public_gateway":{"id":"gw-2"}})"},
      {{"vpc-create", "net1", "--default-network-acl-id", "acl-3"},
       R"({"default_network_acl":{"id":"acl-3"},"name":"net1","resource_group":{"id":"rg-1"}})"},
      // Given empty, the part is still sent, as the command line asked for it.
      {{"vpc-create", "net1", "--default-network-acl-id=", "--json"},
       R"({"default_network_acl":{},"name":"net1","resource_group":{"id":"rg-1"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = home.Run(c.args);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    // Calling back() on an empty vector is undefined, so the test stops here if the first run sent
    // nothing.
    ASSERT_FALSE(api.Requests().empty());
    EXPECT_EQ(api.Requests().back().body, c.want_body);
  }
  // In a later case, a run that sent nothing would leave the previous request as the last one. The
  // total closes that gap: six cases must make exactly six requests, so each command sends its
  // create or update and no lookup beside it.
  EXPECT_EQ(api.Requests().size(), std::size(cases));
}

}  // namespace
