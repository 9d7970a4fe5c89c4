// floating-ips, floating-ip, floating-ip-reserve, floating-ip-update and floating-ip-release, run
// whole against a scripted API.
#include "plugin/commands/zu/network/floating_ips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"

namespace plugin::commands::zu::network {
namespace {

using support::kAsUser;

// Bound to an interface, in a zone and a resource group.
constexpr char kInterface[] =
    R"({"id":"fip-1","address":"169.1.2.3","name":"web","status":"available",)"
    R"("created_at":"2019-06-01T09:00:00Z",)"
    R"("target":{"id":"0717abcdef","name":"eth0","primary_ipv4_address":"10.0.0.5"},)"
    R"("zone":{"name":"us-south-1"},"resource_group":{"id":"0123456789abcdef","name":"rg"}})";
// Bound to a gateway, which has no primary address.
constexpr char kGateway[] = R"({"id":"fip-2","address":"169.1.2.4","name":"gw",)"
                            R"("status":"available","target":{"id":"gw-123456789","name":"pgw"}})";
// It lacks a target, a creation time, a zone and a resource group, so it shows what stands in for
// each of them: a dash, or "a long while ago" for the time.
constexpr char kUnbound[] = R"({"id":"fip-3","address":"169.1.2.5","name":"spare",)"
                            R"("status":"pending"})";

// This is the detail expected wherever the API answers with kInterface, so reserve and update
// share it. The target's ID is cut to its first 8 characters, "0717abcdef" to "0717abcd-.", while
// the group's ID stays whole. "3 hours ago" counts from 09:00Z, so it depends on the time the
// tests run under.
const std::string kInterfaceDetail =
    "                    \n"
    "ID               fip-1   \n"
    "Address          169.1.2.3   \n"
    "Name             web   \n"
    "Target           eth0(0717abcd-.)   \n"
    "Target Type      intf   \n"
    "Target IP        10.0.0.5   \n"
    "Created          3 hours ago   \n"
    "Status           available   \n"
    "Zone             us-south-1   \n"
    "Resource Group   rg(0123456789abcdef)   \n";

// GoogleTest builds a new fixture for each test, so the replies, targets and bodies in a test are
// those of its own runs.
class FloatingIPsTest : public support::CommandTest {};

TEST_F(FloatingIPsTest, TheListShowsTheTargetShortItsTypeAndTheGroupLong) {
  // Replies are used in order. The first run takes two, since the first page's next link makes it
  // fetch another, and the second run gets the 500. Adding or moving a run shifts which reply each
  // one sees.
  server.On("GET", "/v1/floating_ips")
      .Reply(200, std::string(R"({"floating_ips":[)") + kInterface + "," + kGateway +
                      R"(],"next":{"href":"/v1/floating_ips?start=p2"}})")
      .Reply(200, std::string(R"({"floating_ips":[)") + kUnbound + "]}")
      .Reply(500, R"({"errors":[{"message":"boom"}]})");
  // Both pages go into one table, so column widths count rows from either page. The type is "intf"
  // when the target has a primary address, which follows in parentheses, and "gw" when it has
  // none. In the failing run the progress line is already out when the error arrives, and a second
  // message goes to standard error.
  ExpectRuns({
      {"two pages",
       {"floating-ips"},
       "",
       "Listing floating IPs" + kAsUser +
           "ID      Address     Name    Target             Target Type       Created            "
           "Status      Zone         Resource Group   \n"
           "fip-1   169.1.2.3   web     eth0(0717abcd-.)   intf (10.0.0.5)   3 hours ago        "
           "available   us-south-1   rg(0123456789abcdef)   \n"
           "fip-2   169.1.2.4   gw      pgw(gw-12345-.)    gw                a long while ago   "
           "available   -            -   \n"
           "fip-3   169.1.2.5   spare   -                  -                 a long while ago   "
           "pending     -            -   \n"},
      {"an API error",
       {"floating-ips"},
       "",
       "Listing floating IPs" + kAsUser + "FAILED\nboom\n\n\n",
       1,
       "FAILED\nFailed to list floating IPs.\n\n"},
  });
  // The version is added to the next link too, though the link itself carries only the start
  // token. The third target has no token because a new run begins at the first page.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/floating_ips?version=2019-01-01",
                                                 "GET /v1/floating_ips?start=p2&version=2019-01-01",
                                                 "GET /v1/floating_ips?version=2019-01-01"}));
}

TEST_F(FloatingIPsTest, TheDetailHasATargetIPRowOnlyWithATarget) {
  server.On("GET", "/v1/floating_ips/fip-1").Reply(200, kInterface);
  server.On("GET", "/v1/floating_ips/fip-2").Reply(200, kGateway);
  server.On("GET", "/v1/floating_ips/fip-3").Reply(200, kUnbound);
  server.On("GET", "/v1/floating_ips/gone").Reply(404, R"({"errors":[{"message":"no ip"}]})");
  // The empty heading row of a detail: the longest label, "Resource Group", has 14 characters,
  // plus 3 spaces, plus 3 for the empty second heading, makes 20.
  const std::string header = "                    \n";
  // The gateway keeps the Target IP row with a dash, as it is a target without an address, whereas
  // the unbound IP loses the row altogether. The last case shows that --json drops the progress
  // line but leaves the error as plain text on standard output.
  ExpectRuns({
      {"an interface",
       {"floating-ip", "fip-1"},
       "",
       "Getting floating IP fip-1" + kAsUser + kInterfaceDetail},
      {"a gateway",
       {"floating-ip", "fip-2"},
       "",
       "Getting floating IP fip-2" + kAsUser + header +
           "ID               fip-2   \n"
           "Address          169.1.2.4   \n"
           "Name             gw   \n"
           "Target           pgw(gw-12345-.)   \n"
           "Target Type      gw   \n"
           "Target IP        -   \n"
           "Created          a long while ago   \n"
           "Status           available   \n"
           "Zone             -   \n"
           "Resource Group   -   \n"},
      {"no target",
       {"floating-ip", "fip-3"},
       "",
       "Getting floating IP fip-3" + kAsUser + header +
           "ID               fip-3   \n"
           "Address          169.1.2.5   \n"
           "Name             spare   \n"
           "Target           -   \n"
           "Target Type      -   \n"
           "Created          a long while ago   \n"
           "Status           pending   \n"
           "Zone             -   \n"
           "Resource Group   -   \n"},
      {"not found",
       {"floating-ip", "gone", "--json"},
       "",
       "FAILED\nno ip\n\n\n",
       1,
       "FAILED\nFailed to get floating IP.\n\n"},
  });
}

TEST_F(FloatingIPsTest, TheJSONOfOneIsTheRecordAsInTheList) {
  server.On("GET", "/v1/floating_ips")
      .Reply(200, std::string(R"({"floating_ips":[)") + kGateway + "]}");
  server.On("GET", "/v1/floating_ips/fip-2").Reply(200, kGateway);
  // The missing creation time is written as the first instant of year 1, while the missing zone
  // and resource group leave no key at all. Keys are in alphabetical order.
  const std::string one =
      "{\n"
      "    \"address\": \"169.1.2.4\",\n"
      "    \"created_at\": \"0001-01-01T00:00:00.000Z\",\n"
      "    \"id\": \"fip-2\",\n"
      "    \"name\": \"gw\",\n"
      "    \"status\": \"available\",\n"
      "    \"target\": {\n"
      "        \"id\": \"gw-123456789\",\n"
      "        \"name\": \"pgw\"\n"
      "    }\n"
      "}";
  EXPECT_EQ(Run({"floating-ip", "fip-2", "--json"}).out, one);
  std::string indented;
  // Shifts the single record four spaces to the right by adding them after each line break. The
  // first line has no break before it, so its indent is supplied by the "[\n    " in the next
  // check.
  for (char ch : one) indented += ch == '\n' ? std::string("\n    ") : std::string(1, ch);
  EXPECT_EQ(Run({"floating-ips", "--json"}).out, "[\n    " + indented + "\n]");
}

TEST_F(FloatingIPsTest, ReserveNeedsAZoneOrAnInterfaceAndSendsTheFlagsGiven) {
  // There are four replies for the four runs that pass the checks; the three refused runs must use
  // none, or the later ones would get the wrong answer.
  server.On("POST", "/v1/floating_ips")
      .Reply(201, kInterface)
      .Reply(201, kInterface)
      .Reply(201, kInterface)
      .Reply(400, R"({"errors":[{"message":"no address left"}]})");
  // The detail comes from the reply and not from the flags, so it is the same for a zone and for
  // an interface. Without a group flag the progress line names the group, "Default", while the
  // body below carries its ID, "rg-guid".
  const std::string created =
      "Creating floating IP web in resource group Default" + kAsUser + kInterfaceDetail;
  // The choice between zone and interface goes by value: an empty --zone beside --nic-id is no
  // conflict. With both filled in, the command refuses, and --json doesn't change the wording.
  ExpectRuns({
      {"neither",
       {"floating-ip-reserve", "web"},
       "",
       "FAILED\nOne of these flags is required: zone, nic-id\n\n",
       1},
      {"both, under --json too",
       {"floating-ip-reserve", "web", "--zone", "z", "--nic-id", "n", "--json"},
       "",
       "FAILED\nOnly one of these flags can be used :zone, nic-id\n\n",
       1},
      {"no name",
       {"floating-ip-reserve", "--zone", "z"},
       "",
       "FAILED\nfloating IP name is required\n\n",
       1},
      {"in a zone", {"floating-ip-reserve", "web", "--zone", "us-south-1"}, "", created},
      {"on an interface", {"floating-ip-reserve", "web", "--nic-id", "nic-1"}, "", created},
      {"an empty zone beside an interface",
       {"floating-ip-reserve", "web", "--zone", "", "--nic-id", "nic-1", "--resource-group-id",
        "rg-9"},
       "",
       "Creating floating IP web in resource group rg-9" + kAsUser + kInterfaceDetail},
      {"refused by the API",
       {"floating-ip-reserve", "web", "--zone", "us-south-1"},
       "",
       "Creating floating IP web in resource group Default" + kAsUser +
           "FAILED\nno address left\n\n\n",
       1,
       "FAILED\nFailed to create floating IP.\n\n"},
  });
  // Whether a part is sent goes by the flag being given, not by its value: the empty --zone of the
  // third request arrives as an empty object. The last body belongs to the run that the API
  // refused.
  EXPECT_EQ(
      Bodies(),
      (std::vector<std::string>{
          R"({"name":"web","resource_group":{"id":"rg-guid"},"zone":{"name":"us-south-1"}})",
          R"({"name":"web","resource_group":{"id":"rg-guid"},"target":{"id":"nic-1"}})",
          R"({"name":"web","resource_group":{"id":"rg-9"},"target":{"id":"nic-1"},"zone":{}})",
          R"({"name":"web","resource_group":{"id":"rg-guid"},"zone":{"name":"us-south-1"}})",
      }));
}

TEST_F(FloatingIPsTest, UpdateSendsTheNameAndTheInterfaceItIsGiven) {
  // The two refused runs send nothing, so the first reply belongs to the interface case and the
  // 404 to the last one.
  server.On("PATCH", "/v1/floating_ips/fip-1")
      .Reply(200, kInterface)
      .Reply(200, kInterface)
      .Reply(200, kInterface)
      .Reply(404, R"({"errors":[{"message":"no ip"}]})");
  const std::string updated = "Updating floating IP fip-1" + kAsUser + kInterfaceDetail;
  // An empty --name counts as no flag at all, so the first case is refused and can't blank the
  // name.
  ExpectRuns({
      {"neither",
       {"floating-ip-update", "fip-1", "--name", ""},
       "",
       "FAILED\nPlease pass at least one of the flags\n\n",
       1},
      {"no ID",
       {"floating-ip-update", "--name", "web"},
       "",
       "FAILED\nfloating IP ID is required\n\n",
       1},
      {"an interface", {"floating-ip-update", "fip-1", "--nic-id", "nic-1"}, "", updated},
      {"a name", {"floating-ip-update", "fip-1", "--name", "web"}, "", updated},
      // Both in one request, rather than the interface dropped while success is reported.
      {"both", {"floating-ip-update", "fip-1", "--name", "web", "--nic-id", "nic-1"}, "", updated},
      {"not found",
       {"floating-ip-update", "fip-1", "--name", "web", "--json"},
       "",
       "FAILED\nno ip\n\n\n",
       1,
       "FAILED\nFailed to update floating IP.\n\n"},
  });
  // A field that wasn't given is left out of the PATCH, so changing the interface says nothing
  // about the name and the other way round.
  EXPECT_EQ(Bodies(), (std::vector<std::string>{
                          R"({"target":{"id":"nic-1"}})",
                          R"({"name":"web"})",
                          R"({"name":"web","target":{"id":"nic-1"}})",
                          R"({"name":"web"})",
                      }));
}

TEST_F(FloatingIPsTest, ReleaseAsksUnlessForcedAndTellsTheOutcome) {
  // The first body can't be parsed on purpose: a 204 must count as success without its body being
  // read as JSON.
  server.On("DELETE", "/v1/floating_ips/fip-1")
      .Reply(204, "not JSON at all")
      .Reply(404, R"({"errors":[{"message":"no ip"}]})");
  const std::string asked = "This will delete Floating IP fip-1 and cannot be undone. Continue?> ";
  // The answer is echoed after the prompt, so it is part of the expected output. Declining is no
  // failure and keeps the default exit code, while -f skips the prompt and needs no input.
  ExpectRuns({
      {"no ID", {"floating-ip-release"}, "", "FAILED\nfloating IP ID is required\n\n", 1},
      {"declined", {"floating-ip-release", "fip-1"}, "N\n", asked + "N\nAborted.\n"},
      {"a 204 whatever its body",
       {"floating-ip-release", "fip-1"},
       "yes\n",
       asked + "yes\nDeleting floating IP fip-1" + kAsUser + "OK\nFloating IP fip-1 is deleted.\n"},
      {"not found",
       {"floating-ip-release", "fip-1", "-f"},
       "",
       "Deleting floating IP fip-1" + kAsUser + "FAILED\nno ip\n\n\n",
       1,
       "FAILED\nFailed to delete floating IP.\n\n"},
  });
  // One request is the confirmed delete and the other the forced one. The declined run and the one
  // without an ID must not reach the API.
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(FloatingIPsTest, ListFiltersAreSentOnlyWhenNotEmpty) {
  server.On("GET", "/v1/floating_ips").Reply(200, R"({"floating_ips":[]})");
  auto filtered =
      Run({"floating-ips", "--zone", "us-south-1", "--resource-group-id", "rg-1", "--json"});
  // An empty result is still a JSON array, with no line break inside or after it.
  EXPECT_EQ(filtered.out, "[]");
  EXPECT_EQ(filtered.code, 0);
  ASSERT_EQ(Run({"floating-ips", "--zone", "", "--json"}).code, 0);
  // Parameters come in alphabetical order, with the version sorted in among the filters, whatever
  // the order of the flags. The empty --zone leaves no zone.name behind, which would otherwise ask
  // for zones with an empty name.
  EXPECT_EQ(
      Targets(),
      (std::vector<std::string>{
          "GET /v1/floating_ips?resource_group.id=rg-1&version=2019-01-01&zone.name=us-south-1",
          "GET /v1/floating_ips?version=2019-01-01"}));
}

}  // namespace
}  // namespace plugin::commands::zu::network
