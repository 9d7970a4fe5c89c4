// instance-network-interfaces, instance-network-interface and instance-network-interface-update,
// run whole against a scripted API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/unbound_run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// Three secondary addresses, two security groups, a floating IP and a subnet.
constexpr char kFull[] =
    R"({"id":"nic-1","name":"eth0","type":"primary","status":"available","port_speed":1000,)"
    R"("primary_ipv4_address":"10.0.0.1","secondary_addresses":["10.0.0.2","10.0.0.3","10.0.0.4"],)"
    R"("security_groups":[{"id":"sg-0123456789","name":"web"},{"id":"sg-abcdefghij","name":"ssh"}],)"
    R"("floating_ips":[{"id":"fip-1","name":"f1"}],)"
    R"("subnet":{"id":"subnet-0123456789","name":"sub"},"created_at":"2019-06-01T09:00:00Z"})";
// No subnet, no speed and none of the lists.
constexpr char kBare[] = R"({"id":"nic-2","name":"eth1","type":"secondary","status":"pending"})";
// Lists that are there but empty.
constexpr char kEmptyLists[] =
    R"({"id":"nic-3","name":"eth2","floating_ips":[],"secondary_addresses":[],)"
    R"("security_groups":[]})";

// A list takes one row per entry, and only its first row has the label. The header is 23 spaces:
// 17 for Secondary Address and two gaps of three. The floating IP in kFull has no row here; it
// shows only in the list command's table.
const std::string kFullDetail =
    "                       \n"
    "ID                  nic-1   \n"
    "Name                eth0   \n"
    "Type                primary   \n"
    "Subnet              sub(subnet-0123456789)   \n"
    "Speed               1000   \n"
    "Primary V4          10.0.0.1   \n"
    "Secondary Address   10.0.0.2   \n"
    "                    10.0.0.3   \n"
    "                    10.0.0.4   \n"
    "Security Groups     web(sg-0123456789)   \n"
    "                    ssh(sg-abcdefghij)   \n"
    "Status              available   \n"
    "Created             3 hours ago   \n";

// Each missing field has its own form: a dash for the subnet, 0 for the speed and a blank for the
// address. The rows for secondary addresses and security groups vanish altogether, which narrows
// the label column to the 10 characters of Primary V4 plus the gap.
const std::string kBareDetail =
    "                \n"
    "ID           nic-2   \n"
    "Name         eth1   \n"
    "Type         secondary   \n"
    "Subnet       -   \n"
    "Speed        0   \n"
    "Primary V4      \n"
    "Status       pending   \n"
    "Created      a long while ago   \n";

// These tests go through Run with a full command line. Create and delete are tested further down
// by calling the Instances methods directly.
class InstanceInterfacesTest : public support::CommandTest {};

// The FloatIPs column says only whether there are any: {...} for the one bound to nic-1, and a
// dash both for nic-2, whose record lacks the list, and for nic-3, whose list is empty.
TEST_F(InstanceInterfacesTest, TheListShowsTheShortSubnetAndWhetherFloatingIPsAreBound) {
  server.On("GET", "/v1/instances/i-1/network_interfaces")
      .Reply(200, std::string(R"({"network_interfaces":[)") + kFull + "," + kBare + "," +
                      kEmptyLists + "]}");
  auto r = Run({"instance-network-interfaces", "i-1"});
  // The subnet ID is cut to eight characters, so subnet-0123456789 reads subnet-0-. here but whole
  // in the detail. Missing text such as the type of nic-3 stays blank, while a missing subnet is a
  // dash. With no status either, the row of nic-3 ends in bare padding.
  EXPECT_EQ(r.out,
            "Listing network interfaces of instance i-1" + kAsUser +
                "ID      Name   Type        Subnet            Primary Address   Speed   FloatIPs   "
                "Created            Status   \n"
                "nic-1   eth0   primary     sub(subnet-0-.)   10.0.0.1          1000    {...}      "
                "3 hours ago        available   \n"
                "nic-2   eth1   secondary   -                                   0       -          "
                "a long while ago   pending   \n"
                "nic-3   eth2               -                                   0       -          "
                "a long while ago      \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(
      Targets(),
      (std::vector<std::string>{"GET /v1/instances/i-1/network_interfaces?version=2019-01-01"}));
}

TEST_F(InstanceInterfacesTest, TheListsJSONIsTheListAsTheAnswerHoldsIt) {
  struct Case {
    const char* name;
    std::string answer;
    std::string want;
  };
  // A record without a creation time still prints created_at, as the zero time of year 1, while
  // the absent subnet, speed and lists are left out. The table shows the same record with a speed
  // of 0 and "a long while ago".
  const Case cases[] = {
      {"no list", "{}", "null"},
      {"an empty list", R"({"network_interfaces":[]})", "[]"},
      {"one interface", std::string(R"({"network_interfaces":[)") + kBare + "]}",
       "[\n    {\n        \"created_at\": \"0001-01-01T00:00:00.000Z\",\n"
       "        \"id\": \"nic-2\",\n        \"name\": \"eth1\",\n"
       "        \"status\": \"pending\",\n        \"type\": \"secondary\"\n    }\n]"},
  };
  auto& route = server.On("GET", "/v1/instances/i-1/network_interfaces");
  // Queued in case order, because the runs below use the replies up one by one.
  for (const Case& c : cases) route.Reply(200, c.answer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run({"instance-network-interfaces", "i-1", "--json"});
    EXPECT_EQ(r.out, c.want);
    EXPECT_EQ(r.code, 0);
  }
}

TEST_F(InstanceInterfacesTest, TheDetailShowsEverySecondaryAddressAndGroupOnARowOfItsOwn) {
  server.On("GET", "/v1/instances/i-1/network_interfaces/nic-1").Reply(200, kFull);
  // This single reply serves two runs, the table and then the JSON of nic-2.
  server.On("GET", "/v1/instances/i-1/network_interfaces/nic-2").Reply(200, kBare);
  auto full = Run({"instance-network-interface", "i-1", "nic-1"});
  EXPECT_EQ(full.out, "Getting network interface nic-1 of instance i-1" + kAsUser + kFullDetail);
  EXPECT_EQ(full.code, 0);
  auto bare = Run({"instance-network-interface", "i-1", "nic-2"});
  EXPECT_EQ(bare.out, "Getting network interface nic-2 of instance i-1" + kAsUser + kBareDetail);
  auto json = Run({"instance-network-interface", "i-1", "nic-2", "--json"});
  // In sorted order created_at comes first and type last for this record, so the two ends are
  // enough to show that nothing is printed around the object.
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": ")) << json.out;
  EXPECT_TRUE(json.out.ends_with("\"type\": \"secondary\"\n}")) << json.out;
}

// The body holds just the flags that were given, and the table is built from the answer: the
// scripted record is what appears, whatever was sent.
TEST_F(InstanceInterfacesTest, UpdateSendsOnlyWhatIsGivenAndShowsWhatTheAPIGivesBack) {
  server.On("PATCH", "/v1/instances/i-1/network_interfaces/nic-2").Reply(201, kBare);
  auto r = Run({"instance-network-interface-update", "i-1", "nic-2", "--name", "eth1"});
  // The line names the interface by the ID it was given.
  EXPECT_EQ(r.out, "Updating network interface nic-2 of instance i-1" + kAsUser + kBareDetail);
  EXPECT_EQ(r.code, 0);
  auto json =
      Run({"instance-network-interface-update", "i-1", "nic-2", "--port-speed", "100", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n")) << json.out;
  const auto requests = server.Requests();
  // Stops the test before the indexing below if a request is missing.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/v1/instances/i-1/network_interfaces/nic-2?version=2019-01-01");
  EXPECT_EQ(requests[0].body, R"({"name":"eth1"})");
  // The speed travels as a JSON number, not as the text typed on the command line.
  EXPECT_EQ(requests[1].body, R"({"port_speed":100})");
}

// The 200 carries a perfectly readable interface and still fails, so success is decided by the
// status code and not by whether the body parses.
TEST_F(InstanceInterfacesTest, AnUpdateIsAnsweredWith201AndNothingElseIsSuccess) {
  server.On("PATCH", "/v1/instances/i-1/network_interfaces/nic-2")
      .Reply(200, kBare)
      .Reply(404, R"({"errors":[{"message":"Network interface not found"}]})");
  const std::string line = "Updating network interface nic-2 of instance i-1" + kAsUser;
  auto ok = Run({"instance-network-interface-update", "i-1", "nic-2", "--name", "x"});
  // A body without an errors list is quoted whole next to its status code. The 404 below does have
  // one, and there only its message is printed.
  EXPECT_EQ(ok.out, line + "FAILED\nError response from server. Status code: 200; description: " +
                        kBare + ".\n\n");
  EXPECT_EQ(ok.code, 1);
  auto missing = Run({"instance-network-interface-update", "i-1", "nic-2", "--name", "x"});
  EXPECT_EQ(missing.out, line + "FAILED\nNetwork interface not found\n\n\n");
  EXPECT_EQ(missing.err, "");
  EXPECT_EQ(missing.code, 1);
}

TEST_F(InstanceInterfacesTest, RefusalsSendNothing) {
  const std::string two = "FAILED\ninstance id and interface id are required.\n\n";
  // An empty --name and a --port-speed of 0 count as not given, so alone they leave nothing to
  // update. The number of arguments is checked as well, and --json does not change how a refusal
  // looks.
  ExpectRefusals({
      {{"instance-network-interfaces"}, "FAILED\ninstance id is required.\n\n"},
      {{"instance-network-interfaces", "i-1", "nic-1", "--json"},
       "FAILED\ninstance id is required.\n\n"},
      {{"instance-network-interface", "i-1"}, two},
      {{"instance-network-interface", "i-1", "nic-1", "x"}, two},
      {{"instance-network-interface-update", "i-1", "--name", "n"}, two},
      {{"instance-network-interface-update", "i-1", "nic-1"},
       "FAILED\nPlease pass at least one of the flags.\n\n"},
      {{"instance-network-interface-update", "i-1", "nic-1", "--name", "", "--json"},
       "FAILED\nPlease pass at least one of the flags.\n\n"},
      {{"instance-network-interface-update", "i-1", "nic-1", "--port-speed", "0"},
       "FAILED\nPlease pass at least one of the flags.\n\n"},
  });
  // Stands after all the cases, so one look covers every refusal above.
  EXPECT_TRUE(server.Requests().empty());
}

// The slash and question mark in a/b?x become %2F and %3F and so cannot split the path or start a
// query. The percent sign is escaped too: %2e%2e goes out as %252e%252e, which decodes to the text
// typed and not to two dots.
TEST_F(InstanceInterfacesTest, IDsTravelAsOneEscapedPathSegment) {
  server.On("GET", "/v1/instances/a%2Fb%3Fx/network_interfaces/%252e%252e").Reply(200, kBare);
  auto r = Run({"instance-network-interface", "a/b?x", "%2e%2e", "--json"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/instances/a%2Fb%3Fx/network_interfaces/%252e%252e"
                                      "?version=2019-01-01"}));
}

// RunUnbound takes a pointer to an Instances method and its arguments, so no command name leads
// the lists below.
class InterfaceCreateDeleteTest : public UnboundTest {};

// The arguments are, in order, name, instance, subnet and speed. The instance goes into the path
// and the other three into the body.
TEST_F(InterfaceCreateDeleteTest, CreateSendsTheArgumentsTheGroupAndOnlyTheOptionsGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string want_body;
  };
  // No argument supplies this group: the ID is sent in the body, while the progress line names the
  // group Default. Despite the variable's name it sits in the middle of the body, where the sorted
  // keys place it.
  const std::string tail = R"("resource_group":{"id":"rg-guid"},)";
  const Case cases[] = {
      {"every option",
       {"eth1", "i-1", "subnet-1", "100", "--ipv4", "10.0.0.9", "--ipv6", "fe80::1",
        "--secondary-addresses", "10.0.0.10, 10.0.0.11", "--security-group-ids", "sg-1,sg-2"},
       R"({"name":"eth1","port_speed":100,"primary_ipv4_address":"10.0.0.9",)"
       R"("primary_ipv6_address":"fe80::1",)" +
           tail +
           R"("secondary_addresses":["10.0.0.10"," 10.0.0.11"],)"
           R"("security_groups":[{"id":"sg-1"},{"id":"sg-2"}],"subnet":{"id":"subnet-1"}})"},
      {"none",
       {"eth1", "i-1", "subnet-1", "+100"},
       R"({"name":"eth1","port_speed":100,)" + tail + R"("subnet":{"id":"subnet-1"}})"},
  };
  // One reply serves all three runs, so the tables are equal although the bodies sent differ.
  server.On("POST", "/v1/instances/i-1/network_interfaces").Reply(201, kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = RunUnbound(&Instances::CreateInterface, c.args);
    EXPECT_EQ(r.out, "Creating network interface eth1 for instance i-1 in resource group Default" +
                         kAsUser + kFullDetail);
    EXPECT_EQ(r.code, 0);
    // Guards the calls to back() below, which are undefined on an empty vector.
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(Targets().back(), "POST /v1/instances/i-1/network_interfaces?version=2019-01-01");
    EXPECT_EQ(server.Requests().back().body, c.want_body);
  }
  auto json = RunUnbound(&Instances::CreateInterface, {"eth1", "i-1", "subnet-1", "100", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": \"2019-06-01T09:00:00.000Z\",\n"))
      << json.out;
}

TEST_F(InterfaceCreateDeleteTest, CreateRefusesBeforeSendingAndReportsAPIErrors) {
  ExpectUnboundRefusals(&Instances::CreateInterface,
                        {{"eth1", "i-1", "subnet-1"}, {"eth1", "i-1", "subnet-1", "100", "x"}},
                        "FAILED\nMissing required parameters, please check help.\n\n");
  // The whole text must be an integer: words, a fraction, an empty string and digits split by a
  // space are all refused with the same message.
  ExpectUnboundRefusals(&Instances::CreateInterface,
                        {{"eth1", "i-1", "subnet-1", "fast"},
                         {"eth1", "i-1", "subnet-1", "10.5"},
                         {"eth1", "i-1", "subnet-1", ""},
                         {"eth1", "i-1", "subnet-1", "1 00", "--json"}},
                        "FAILED\nport speed should be a number in Mbps. eg: 100.\n\n");
  server.On("POST", "/v1/instances/i-1/network_interfaces")
      .Reply(400, R"({"errors":[{"message":"Subnet not found"}]})");
  // With --json there is no progress line, so the output of a failed request starts at FAILED; the
  // exit code is still 1.
  auto r = RunUnbound(&Instances::CreateInterface, {"eth1", "i-1", "subnet-1", "100", "--json"});
  EXPECT_EQ(r.out, "FAILED\nSubnet not found\n\n\n");
  EXPECT_EQ(r.code, 1);
}

TEST_F(InterfaceCreateDeleteTest, DeleteAsksWithTheIDAsTyped) {
  // The ID 50%x would be mangled if it were ever used as part of a format string, since %x is a
  // directive. The question, progress and closing lines must show it as typed, while in the path
  // the percent sign becomes %25.
  ExpectConfirmedDelete(
      &Instances::DeleteInterface,
      {.args = {"i-1", "50%x"},
       .target = "/v1/instances/i-1/network_interfaces/50%25x?version=2019-01-01",
       .question = "This will delete network interface 50%x and cannot be undone. Continue?",
       .progress = "Deleting network interface 50%x from instance i-1" + kAsUser,
       .done = "Network interface 50%x is deleted."});
  ExpectUnboundRefusals(&Instances::DeleteInterface, {{"i-1", "-f"}, {"i-1", "n-1", "x", "-f"}},
                        "FAILED\ninstance id and interface id are required.\n\n");
}

}  // namespace
}  // namespace plugin::commands::zu::compute
