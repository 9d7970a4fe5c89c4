// The floating IPs of an instance's network interface: list, show, add and remove, run whole
// against a scripted API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// Bound to an interface, with a zone and a resource group.
constexpr char kOnInterface[] =
    R"({"id":"fip-1","address":"1.2.3.4","name":"web-ip","status":"available",)"
    R"("created_at":"2019-06-01T09:00:00Z","zone":{"name":"zone-1"},)"
    R"("resource_group":{"id":"rg-0123456789","name":"prod"},)"
    R"("target":{"id":"nic-0123456789","name":"eth0","primary_ipv4_address":"10.0.0.5"}})";
// Bound to a gateway: a target without an address.
constexpr char kOnGateway[] =
    R"({"id":"fip-2","address":"5.6.7.8","name":"gw-ip","status":"pending",)"
    R"("zone":{"name":"zone-2"},"target":{"id":"gw-0123456789","name":"gw"}})";
// Bound to nothing, without a zone or a resource group.
constexpr char kUnbound[] = R"({"id":"fip-3","address":"9.9.9.9","name":"spare"})";

// Show, add and remove share this path, so only the method (GET, PUT, DELETE) tells them apart.
// The version query is left off here and appended where a test compares a recorded target.
const std::string kIP = "/v1/instances/i-1/network_interfaces/nic-1/floating_ips/1.2.3.4";

// Each test scripts its answers on the server, runs a whole command line and then compares output,
// exit code and recorded requests. Replies on a route are used up in the order they were queued,
// and the last one goes on answering later requests.
class InterfaceFloatingIPsTest : public support::CommandTest {};

// The type column follows the target's data: an address in the target gives "intf" with that
// address in brackets, a target without one gives "gw", and no target gives a dash.
TEST_F(InterfaceFloatingIPsTest, TheListTellsInterfaceGatewayAndNoTargetApart) {
  server.On("GET", "/v1/instances/i-1/network_interfaces/nic-1/floating_ips")
      .Reply(200, std::string(R"({"floating_ips":[)") + kOnInterface + "," + kOnGateway + "," +
                      kUnbound + "]}");
  auto r = Run({"instance-network-interface-floating-ips", "i-1", "nic-1"});
  // IDs in brackets are cut to eight characters plus "-.", so nic-0123456789 becomes nic-0123-. in
  // the table. A creation time of 09:00 reads as 3 hours ago, which needs the runs' clock to stand
  // near noon on 2019-06-01. A missing time reads "a long while ago", a missing status stays blank
  // and a missing zone or group is a dash. The last column is not padded to its header.
  EXPECT_EQ(
      r.out,
      "Listing floatingips of instance i-1" + kAsUser +
          "ID      Address   Name     Target             Target Type       Created            "
          "Status      Zone     Resource Group   \n"
          "fip-1   1.2.3.4   web-ip   eth0(nic-0123-.)   intf (10.0.0.5)   3 hours ago        "
          "available   zone-1   prod(rg-01234-.)   \n"
          "fip-2   5.6.7.8   gw-ip    gw(gw-01234-.)     gw                a long while ago   "
          "pending     zone-2   -   \n"
          "fip-3   9.9.9.9   spare    -                  -                 a long while ago   "
          "            -        -   \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  // Comparing the whole vector also proves that the listing took a single request.
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{
                "GET /v1/instances/i-1/network_interfaces/nic-1/floating_ips?version=2019-01-01"}));
}

// With --json an absent list prints null and an empty one prints [], and neither has the progress
// line in front.
TEST_F(InterfaceFloatingIPsTest, TheListsJSONIsTheListAsTheAnswerHoldsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "null"},
      {R"({"floating_ips":[]})", "[]"},
  };
  // All answers are queued before the first run, so run n receives answer n. The second loop must
  // therefore go through the cases in the same order.
  auto& route = server.On("GET", "/v1/instances/i-1/network_interfaces/nic-1/floating_ips");
  for (const auto& [answer, want] : cases) route.Reply(200, answer);
  for (const auto& [answer, want] : cases) {
    SCOPED_TRACE(answer);
    auto r = Run({"instance-network-interface-floating-ips", "i-1", "nic-1", "--json"});
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.code, 0);
  }
}

// Both commands print the same table from the same record; only the progress line, the method and
// the success status (200 for GET, 201 for PUT) differ.
TEST_F(InterfaceFloatingIPsTest, ShowAndAddPrintTheDetailWithTheTargetShortAndTheGroupLong) {
  server.On("GET", kIP).Reply(200, kOnInterface);
  server.On("PUT", kIP).Reply(201, kOnInterface);
  const std::string detail =
      "                    \n"
      "ID               fip-1   \n"
      "Address          1.2.3.4   \n"
      "Name             web-ip   \n"
      "Target           eth0(nic-0123-.)   \n"
      "Target Type      intf   \n"
      "Target IP        10.0.0.5   \n"
      "Created          3 hours ago   \n"
      "Status           available   \n"
      "Zone             zone-1   \n"
      "Resource Group   prod(rg-0123456789)   \n";
  auto shown = Run({"instance-network-interface-floating-ip", "i-1", "nic-1", "1.2.3.4"});
  EXPECT_EQ(shown.out, "Getting floatingip 1.2.3.4 of instance i-1" + kAsUser + detail);
  EXPECT_EQ(shown.code, 0);
  auto added = Run({"instance-network-interface-floating-ip-add", "i-1", "nic-1", "1.2.3.4"});
  EXPECT_EQ(added.out, "Creating floatingip 1.2.3.4 for instance i-1" + kAsUser + detail);
  EXPECT_EQ(added.code, 0);
  auto json =
      Run({"instance-network-interface-floating-ip-add", "i-1", "nic-1", "1.2.3.4", "--json"});
  // Keys come out sorted, so address leads although the answer began with id. Starting at the
  // brace also shows that --json drops the progress line.
  EXPECT_TRUE(json.out.starts_with("{\n    \"address\": \"1.2.3.4\",\n")) << json.out;
  const auto requests = server.Requests();
  // This has to be an ASSERT, since the lines below index into the vector and must not run when
  // requests are lacking.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method + " " + requests[0].target, "GET " + kIP + "?version=2019-01-01");
  EXPECT_EQ(requests[1].method + " " + requests[1].target, "PUT " + kIP + "?version=2019-01-01");
  // The path says it all: the binding has no body.
  EXPECT_EQ(requests[1].body, "");
}

TEST_F(InterfaceFloatingIPsTest, TheDetailsTargetRowsByKindOfTarget) {
  struct Case {
    const char* name;
    const char* record;
    std::string want_rows;  // from Target to Target IP
  };
  // A target without an address gives a dash in Target IP, while no target at all leaves the value
  // blank. The row is kept in both cases.
  const Case cases[] = {
      {"a gateway", kOnGateway,
       "Target           gw(gw-01234-.)   \n"
       "Target Type      gw   \n"
       "Target IP        -   \n"},
      {"no target: the Target IP row stays, empty", kUnbound,
       "Target           -   \n"
       "Target Type      -   \n"
       "Target IP           \n"},
  };
  auto& route = server.On("GET", kIP);
  for (const Case& c : cases) route.Reply(200, c.record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run({"instance-network-interface-floating-ip", "i-1", "nic-1", "1.2.3.4"});
    // Searching for the three rows as one string checks their order and that nothing stands
    // between them.
    EXPECT_NE(r.out.find(c.want_rows), std::string::npos) << r.out;
  }
  // This third run has no reply of its own: the last one queued, kUnbound, answers again.
  auto unbound = Run({"instance-network-interface-floating-ip", "i-1", "nic-1", "1.2.3.4"});
  EXPECT_TRUE(unbound.out.ends_with("Zone             -   \nResource Group   -   \n"))
      << unbound.out;
}

TEST_F(InterfaceFloatingIPsTest, RemoveAsksUnlessForcedAndTellsTheOutcome) {
  const std::vector<std::string> remove = {"instance-network-interface-floating-ip-remove", "i-1",
                                           "nic-1", "1.2.3.4"};
  // Works on a copy, so the flag of one case does not end up in the arguments of the next.
  auto with = [&](const char* flag) {
    std::vector<std::string> args = remove;
    args.push_back(flag);
    return args;
  };
  const std::string asked = "This will delete floatingip 1.2.3.4 and cannot be undone. Continue?> ";
  const std::string deleting = "Deleting floatingip 1.2.3.4 from instance i-1" + kAsUser;
  const std::string removed = deleting + "OK\nFloatingip 1.2.3.4 is deleted.\n";
  // Only the confirmed run and the two forced runs reach the API, and they take these replies in
  // that order. Moving a case in the table below moves the 400 to another run.
  server.On("DELETE", kIP)
      .Reply(204)
      .Reply(204)
      .Reply(400, R"({"errors":[{"message":"Floating IP not bound"}]})");
  // The answer typed at the prompt is echoed into the expected output. End of input is not taken
  // as a no: it exits with 1 and writes to the error stream, whereas a typed n prints Aborted.
  ExpectRuns({
      {"declined", remove, "n\n", asked + "n\nAborted.\n"},
      {"no answer at all", remove, "", asked + "\n", 1, "Could not read from input: EOF\n"},
      {"confirmed", remove, "y\n", asked + "y\n" + removed},
      {"forced", with("-f"), "", removed},
      {"forced, then refused by the API", with("--force"), "",
       deleting + "FAILED\nFloating IP not bound\n\n\n", 1},
  });
  const std::string sent = "DELETE " + kIP + "?version=2019-01-01";
  // Five runs leave three requests, so neither declining nor end of input sent a DELETE.
  EXPECT_EQ(Targets(), (std::vector<std::string>{sent, sent, sent}));
}

TEST_F(InterfaceFloatingIPsTest, RefusalsSendNothing) {
  const std::string three = "FAILED\ninstance id, nic id and address are required.\n\n";
  // Both too few and too many arguments are refused, before any progress line. Flags do not count
  // as arguments: in the last case -f does not stand in for the missing address.
  ExpectRefusals({
      {{"instance-network-interface-floating-ips", "i-1"},
       "FAILED\ninstance id and nic id are required.\n\n"},
      {{"instance-network-interface-floating-ips", "i-1", "nic-1", "1.2.3.4", "--json"},
       "FAILED\ninstance id and nic id are required.\n\n"},
      {{"instance-network-interface-floating-ip", "i-1", "nic-1"}, three},
      {{"instance-network-interface-floating-ip-add", "i-1", "nic-1", "a", "b"}, three},
      {{"instance-network-interface-floating-ip-remove", "i-1", "nic-1", "-f"}, three},
  });
}

// Under the usual rules for dot segments, floating_ips/.. resolves to the interface itself, so a
// DELETE meant for a binding would hit the interface. This refusal comes after the progress line,
// unlike those for a wrong number of arguments.
TEST_F(InterfaceFloatingIPsTest, AnAddressOfDotsIsRefusedRatherThanActingOnTheInterface) {
  auto r = Run({"instance-network-interface-floating-ip-remove", "i-1", "nic-1", "..", "-f"});
  EXPECT_EQ(r.out, "Deleting floatingip .. from instance i-1" + kAsUser +
                       "FAILED\n\"..\" cannot be used as a name or ID: an empty value, \".\" and "
                       "\"..\" would address another resource. Nothing was sent.\n\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(InterfaceFloatingIPsTest, TextFromTheAPICannotDriveTheTerminal) {
  server.On("GET", "/v1/instances/i-1/network_interfaces/nic-1/floating_ips")
      .Reply(200, R"({"floating_ips":[{"id":"fip-9","name":"a\u001b[2Jb"}]})");
  auto r = Run({"instance-network-interface-floating-ips", "i-1", "nic-1"});
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  // Finding the ID shows that the row was printed, so the check above cannot pass on empty output.
  EXPECT_NE(r.out.find("fip-9"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace plugin::commands::zu::compute
