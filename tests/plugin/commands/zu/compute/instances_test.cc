// instances, instance, instance-create, instance-update and instance-delete, run whole against a
// scripted API.
#include "plugin/commands/zu/compute/instances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/unbound_run.h"
#include "support/run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// Every part an instance can have: three interfaces (one the primary) and two volumes (one the
// boot volume).
constexpr char kFull[] =
    R"({"id":"i-1","name":"web-1","status":"running","created_at":"2019-06-01T09:00:00Z",)"
    R"("bandwidth":1000,"memory":8192,"profile":{"name":"bc1-2x8"},)"
    R"("image":{"id":"img-0123456789","name":"ubuntu"},"vpc":{"id":"vpc-0123456789","name":"main"},)"
    R"("zone":{"name":"region-a-1"},"resource_group":{"id":"rg-0123456789","name":"Default"},)"
    R"("cpu":{"architecture":"amd64","cores":2,"frequency":2000},)"
    R"("gpu":{"cores":4,"count":1,"manufacturer":"nvidia","memory":1024,"model":"k80"},)"
    R"("primary_network_interface":{"id":"nic-1","name":"eth0","primary_ipv4_address":"10.0.0.4"},)"
    R"("network_interfaces":[{"id":"nic-1","name":"eth0","primary_ipv4_address":"10.0.0.4"},)"
    R"({"id":"nic-2","name":"eth1","primary_ipv4_address":"10.0.1.4"},)"
    R"({"id":"nic-3","name":"eth2","primary_ipv4_address":"10.0.2.4"}],)"
    R"("boot_volume_attachment":{"id":"va-boot","name":"boot",)"
    R"("volume":{"id":"vol-boot","name":"boot-vol"}},)"
    R"("volume_attachments":[{"id":"va-boot","name":"boot","volume":{"id":"vol-boot",)"
    R"("name":"boot-vol"}},{"id":"va-data","name":"data","volume":{"id":"vol-data",)"
    R"("name":"data-vol"}}]})";
// Has neither a creation time, a bandwidth nor a linked part, so its row shows what is printed in
// place of each kind of absent value.
constexpr char kBare[] = R"({"id":"i-2","name":"bare","status":"pending"})";

// The first column is padded to the longest label and three spaces follow each cell, the last one
// too. The header row is two empty cells, so its length depends on the labels: "Additional Volume"
// has 17 characters, and 17 + 3 + 0 + 3 gives the 23 spaces of the first line. kFull also lists
// nic-1 and va-boot among its attachments, yet they show once, as the primary interface and the
// boot volume. "3 hours ago" holds while the run's clock stands about three hours after kFull's
// created_at.
const std::string kFullDetail =
    "                       \n"
    "ID                  i-1   \n"
    "Name                web-1   \n"
    "Profile             bc1-2x8   \n"
    "CPU Arch            amd64   \n"
    "CPU Cores           2   \n"
    "CPU Frequency       2000   \n"
    "GPU Cores           4   \n"
    "GPU Count           1   \n"
    "GPU Manufacturer    nvidia   \n"
    "GPU Model           k80   \n"
    "GPU Memory          1024   \n"
    "Memory              8192   \n"
    "Primary Intf        eth0(nic-1)   \n"
    "Primary Address     10.0.0.4   \n"
    "Additional Intf     eth1(nic-2)   \n"
    "Address             10.0.1.4   \n"
    "Additional Intf     eth2(nic-3)   \n"
    "Address             10.0.2.4   \n"
    "Image               ubuntu(img-0123456789)   \n"
    "Boot Volume         boot(va-boot)   \n"
    "Provided By         boot-vol(vol-boot)   \n"
    "Additional Volume   data(va-data)   \n"
    "Provided By         data-vol(vol-data)   \n"
    "Status              running   \n"
    "Created             3 hours ago   \n"
    "VPC                 main(vpc-0123456789)   \n"
    "Zone                region-a-1   \n"
    "Bandwidth           1000   \n"
    "Resource Group      Default(rg-0123456789)   \n";

class InstancesTest : public support::CommandTest {};

// A short reference keeps the first eight characters of the ID and adds "-.", so img-0123456789
// becomes img-0123-. and rg-0123456789 becomes rg-01234-. in the table. Both pages must be in hand
// before the first row is printed, since a later page can widen a column: "a long while ago" on
// page two sets the width that "3 hours ago" on page one is padded to.
TEST_F(InstancesTest, PagesMakeOneTableOfShortReferencesAndDashesForMissingParts) {
  // Replies are used in the order they are queued. The next link of the first makes the command
  // ask again, and its absence in the second ends the paging. From that link the command carries
  // over start=p2 but not limit=1, as the second expected target shows.
  server.On("GET", "/v1/instances")
      .Reply(200, std::string(R"({"instances":[)") + kFull +
                      R"(],"next":{"href":"/v1/instances?start=p2&limit=1"}})")
      .Reply(200, std::string(R"({"instances":[)") + kBare + "]}");
  // The extra word must change nothing: the list neither refuses it nor uses it as a filter.
  auto r = Run({"instances", "ignored"});
  // In the second row the missing address and linked parts turn into dashes, but the missing
  // bandwidth is printed as 0 and the missing time as "a long while ago".
  EXPECT_EQ(r.out,
            "Listing instances" + kAsUser +
                "ID    Name    Address    Profile   Image                Created            "
                "Status    VPC                Zone         Bandwidth   Resource Group   \n"
                "i-1   web-1   10.0.0.4   bc1-2x8   ubuntu(img-0123-.)   3 hours ago        "
                "running   main(vpc-0123-.)   region-a-1   1000        Default(rg-01234-.)   \n"
                "i-2   bare    -          -         -                    a long while ago   "
                "pending   -                  -            0           -   \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  // Without filters none is sent.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/instances?version=2019-01-01",
                                                 "GET /v1/instances?start=p2&version=2019-01-01"}));
}

// Three runs share the four replies, so their order matters: the first two take an empty page
// each, and the last takes a page with a next link and then the 500. Adding or moving a run shifts
// the replies of those after it.
TEST_F(InstancesTest, ListOutcomes) {
  server.On("GET", "/v1/instances")
      .Reply(200, R"({"instances":[]})")
      .Reply(200, R"({"instances":[]})")
      .Reply(200, R"({"instances":[{"id":"i-1"}],"next":{"href":"/v1/instances?start=p2"}})")
      .Reply(500, R"({"errors":[{"message":"down"}]})");
  auto empty = Run({"instances", "--json"});
  // With --json the "Listing instances" line is left out and an empty list is a bare "[]" without
  // a line feed, so the output is JSON from its first byte to its last.
  EXPECT_EQ(empty.out, "[]");
  EXPECT_EQ(empty.code, 0);
  auto header = Run({"instances"});
  // An empty list still prints its header, and with no rows the columns are just as wide as their
  // titles.
  EXPECT_EQ(header.out, "Listing instances" + kAsUser +
                            "ID   Name   Address   Profile   Image   Created   Status   VPC   "
                            "Zone   Bandwidth   Resource Group   \n");
  // A failure on a later page shows nothing of the pages before, and has no Failed line.
  auto failed = Run({"instances", "--json"});
  EXPECT_EQ(failed.out, "FAILED\ndown\n\n\n");
  EXPECT_EQ(failed.err, "");
  EXPECT_EQ(failed.code, 1);
}

// Missing parts are treated in two ways. The Profile, CPU, GPU, boot volume and additional rows
// disappear, while Image, VPC, Zone, Resource Group and the two primary interface rows stay and
// show a dash.
TEST_F(InstancesTest, TheDetailHasTheRowsOfThePartsTheInstanceHas) {
  struct Case {
    const char* name;
    std::string id, body;
    std::string want_table;
  };
  // In i-3 the boot attachment has no volume yet, so it reads "pending" without a Provided By row,
  // and va-boot is still kept out of the additional volumes. Its single interface gets no row,
  // although no primary is named. In i-4 the null interface is skipped and eth1's missing address
  // is blank, not a dash. v1 and v2 get no rows there, having neither a volume nor a boot
  // attachment beside them. The header of i-4 shrinks to 21 spaces because its longest label has
  // 15 characters.
  const Case cases[] = {
      {"every part", "i-1", kFull, kFullDetail},
      {"pending: no volume yet, but the other attachments", "i-3",
       R"({"id":"i-3","name":"new","status":"pending",)"
       R"("boot_volume_attachment":{"id":"va-boot","name":"boot"},)"
       R"("volume_attachments":[{"id":"va-boot","name":"boot"},)"
       R"({"id":"va-x","name":"x","volume":{"id":"vol-x","name":"xv"}}],)"
       R"("network_interfaces":[{"id":"nic-9","name":"only"}]})",
       "                       \n"
       "ID                  i-3   \n"
       "Name                new   \n"
       "Memory              0   \n"
       "Primary Intf        -   \n"
       "Primary Address     -   \n"
       "Image               -   \n"
       "Boot Volume         pending   \n"
       "Additional Volume   x(va-x)   \n"
       "Provided By         xv(vol-x)   \n"
       "Status              pending   \n"
       "Created             a long while ago   \n"
       "VPC                 -   \n"
       "Zone                -   \n"
       "Bandwidth           0   \n"
       "Resource Group      -   \n"},
      {"no primary interface: every present interface is additional", "i-4",
       R"({"id":"i-4","name":"n","network_interfaces":[)"
       R"({"id":"a","name":"eth0","primary_ipv4_address":"1.1.1.1"},null,{"id":"b","name":"eth1"}],)"
       R"("volume_attachments":[{"id":"v1","name":"v1"},{"id":"v2","name":"v2"}]})",
       "                     \n"
       "ID                i-4   \n"
       "Name              n   \n"
       "Memory            0   \n"
       "Primary Intf      -   \n"
       "Primary Address   -   \n"
       "Additional Intf   eth0(a)   \n"
       "Address           1.1.1.1   \n"
       "Additional Intf   eth1(b)   \n"
       "Address              \n"
       "Image             -   \n"
       "Status               \n"
       "Created           a long while ago   \n"
       "VPC               -   \n"
       "Zone              -   \n"
       "Bandwidth         0   \n"
       "Resource Group    -   \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A route for each ID keeps one case's reply from answering another, and a request for the
    // wrong ID can't pass by luck.
    server.On("GET", "/v1/instances/" + c.id).Reply(200, c.body);
    auto r = Run({"instance", c.id});
    EXPECT_EQ(r.out, "Getting instance " + c.id + kAsUser + c.want_table);
    EXPECT_EQ(r.code, 0);
  }
  // Asks for i-4 a second time and so relies on the route giving its last reply again.
  auto json = Run({"instance", "i-4", "--json"});
  // In JSON a missing creation time is written as the zero time, where the table says "a long
  // while ago". The zero bandwidth is left out of the JSON, though the table prints it as 0; a
  // full instance opens with "bandwidth" instead.
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": \"0001-01-01T00:00:00.000Z\",\n"))
      << json.out;
  EXPECT_TRUE(json.out.ends_with("\n}")) << json.out;
}

// Unescaped, "a/b?x" would become two path segments and a query. The slash is sent as %2F and the
// question mark as %3F, while the progress line keeps the ID as it was typed.
TEST_F(InstancesTest, AnIDIsOnePathSegmentAndAnAPIErrorIsReported) {
  server.On("GET", "/v1/instances/a%2Fb%3Fx").Reply(404, R"({"errors":[{"message":"gone"}]})");
  auto r = Run({"instance", "a/b?x"});
  EXPECT_EQ(r.out, "Getting instance a/b?x" + kAsUser + "FAILED\ngone\n\n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/instances/a%2Fb%3Fx?version=2019-01-01"}));
}

// Adds a complete command line and a directory for input files, so that a case states just the
// options it is about.
class InstanceCreateTest : public support::CommandTest {
 protected:
  // Supplies the six required arguments in their fixed order: name, VPC, zone, profile, subnet and
  // bandwidth. `more` goes after them, so it can add flags but can't replace or remove an
  // argument; a case that needs a different argument has to spell out the whole line.
  std::vector<std::string> Create(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"instance-create", "web",   "vpc-1", "z1",
                                     "prof1",           "sub-1", "1000"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // GoogleTest builds a new fixture object for each test, so files written by one test are not in
  // the directory of the next.
  support::TempDir dir;
};

// Bodies are compared as text, so the order of the keys counts: they are sorted by name at each
// level. "primary" and "rg-guid" come from no argument: the first is the fixed name of the primary
// interface, the second the group used when no group option is given.
constexpr char kMinimalBody[] =
    R"({"bandwidth":1000,"name":"web","primary_network_interface":{"name":"primary",)"
    R"("subnet":{"id":"sub-1"}},"profile":{"name":"prof1"},"resource_group":{"id":"rg-guid"},)"
    R"("vpc":{"id":"vpc-1"},"zone":{"name":"z1"}})";

// Each case compares the whole body, so an option that was not given must be absent, not sent as
// null or as an empty value. The output is the same kFullDetail throughout because it is made from
// the reply, not from what was sent.
TEST_F(InstanceCreateTest, TheBodyHoldsTheArgumentsAndOnlyTheOptionsGiven) {
  const std::string user_data = (dir.path() / "cloud-init").string();
  support::WriteFile(user_data, "#cloud-config\n<&>\n");
  const std::string nics = (dir.path() / "nics.json").string();
  // "Name" has to come out as "name", and the zero port_speed has to be left out of the body.
  support::WriteFile(nics, R"([{"Name":"eth1","subnet":{"id":"sub-2"},"port_speed":0}])");
  struct Case {
    const char* name;
    std::vector<std::string> more;
    std::string want_body;
    // The group as the progress line names it. Cases without a group option leave this out and get
    // the targeted group's name; with --resource-group-id the line shows the ID itself.
    std::string want_group = "Default";
  };
  // --key-ids is split at commas and nothing else: "k1, k2" gives "k1" and " k2" with its space,
  // and "k1,,k2" gives three entries, the middle one {} because an empty ID is omitted. In typed
  // interfaces the unknown field is dropped and a null entry keeps its place, but null instead of
  // the whole list gives the same body as no option.
  const Case cases[] = {
      {"arguments alone", {}, kMinimalBody},
      {"image, keys untrimmed, user data from a file, a group by ID",
       {"--image-id", "img-1", "--key-ids", "k1, k2", "--user-data", "@" + user_data,
        "--resource-group-id", "rg-9"},
       R"({"bandwidth":1000,"image":{"id":"img-1"},"keys":[{"id":"k1"},{"id":" k2"}],)"
       R"("name":"web","primary_network_interface":{"name":"primary","subnet":{"id":"sub-1"}},)"
       R"("profile":{"name":"prof1"},"resource_group":{"id":"rg-9"},)"
       R"("user_data":"#cloud-config\n\u003c\u0026\u003e\n","vpc":{"id":"vpc-1"},)"
       R"("zone":{"name":"z1"}})",
       "rg-9"},
      {"network interfaces from a file, keys matched in any letter case",
       {"--network-interface", "@" + nics},
       R"({"bandwidth":1000,"name":"web","network_interfaces":[{"name":"eth1",)"
       R"("subnet":{"id":"sub-2"}}],"primary_network_interface":{"name":"primary",)"
       R"("subnet":{"id":"sub-1"}},"profile":{"name":"prof1"},"resource_group":{"id":"rg-guid"},)"
       R"("vpc":{"id":"vpc-1"},"zone":{"name":"z1"}})"},
      {"network interfaces typed, an absent one kept as null",
       {"--network-interface", R"([{"name":"eth1","unknown":1},null])"},
       R"({"bandwidth":1000,"name":"web","network_interfaces":[{"name":"eth1"},null],)"
       R"("primary_network_interface":{"name":"primary","subnet":{"id":"sub-1"}},)"
       R"("profile":{"name":"prof1"},"resource_group":{"id":"rg-guid"},"vpc":{"id":"vpc-1"},)"
       R"("zone":{"name":"z1"}})"},
      {"null network interfaces: none", {"--network-interface", "null"}, kMinimalBody},
      {"an empty key between commas",
       {"--key-ids", "k1,,k2"},
       R"({"bandwidth":1000,"keys":[{"id":"k1"},{},{"id":"k2"}],"name":"web",)"
       R"("primary_network_interface":{"name":"primary","subnet":{"id":"sub-1"}},)"
       R"("profile":{"name":"prof1"},"resource_group":{"id":"rg-guid"},"vpc":{"id":"vpc-1"},)"
       R"("zone":{"name":"z1"}})"},
  };
  // One reply serves the six cases and the --json run after them, as the route repeats its last
  // reply.
  server.On("POST", "/v1/instances").Reply(201, kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server's record grows over the cases, so each run is measured against the count before
    // it.
    const std::size_t before = server.Requests().size();
    auto r = Run(Create(c.more));
    EXPECT_EQ(r.out,
              "Creating instance web in resource group " + c.want_group + kAsUser + kFullDetail);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    auto requests = server.Requests();
    // An assertion that stops the test, because back() on an empty list is undefined. It also
    // holds the command to a single request, whichever options are given.
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().target, "/v1/instances?version=2019-01-01");
    EXPECT_EQ(requests.back().body, c.want_body);
  }
  auto json = Run(Create({"--json"}));
  EXPECT_TRUE(json.out.starts_with("{\n    \"bandwidth\": 1000,\n")) << json.out;
}

// To prove the order, a line carries two mistakes and must report the earlier one: "10x0" wins
// over a missing user data file, that file wins over the broken "{", and an object in place of a
// list wins over the two group flags.
TEST_F(InstanceCreateTest, RefusalsComeInTheOrderOfTheStepsAndSendNothing) {
  const std::string missing = (dir.path() / "none").string();
  const std::string latin1 = (dir.path() / "latin1").string();
  // The byte 0xE9 opens a three-byte sequence in UTF-8, and here nothing follows it, so the text
  // is invalid.
  support::WriteFile(latin1, "caf\xe9");
  const std::string no_file = ": open " + missing + ": no such file or directory\n\n";
  // In order: the argument count, the bandwidth before any flag is looked at, the user data
  // before the network interfaces, and those before the resource group.
  ExpectRefusals({
      {{"instance-create", "web", "vpc-1", "z1", "prof1", "sub-1", "--json"},
       "FAILED\nMissing required parameters. Please check help.\n\n"},
      {{"instance-create", "web", "vpc-1", "z1", "prof1", "sub-1", "10x0", "--user-data",
        "@" + missing},
       "FAILED\nBandwidth should be a number in Mbps. eg: 1000\n\n"},
      {Create({"--user-data", "@" + missing, "--network-interface", "{"}),
       "FAILED\nfailed reading file @" + missing + no_file},
      {Create({"--user-data", "@" + latin1}),
       "FAILED\nfailed reading file @" + latin1 + ": the content is not UTF-8 text\n\n"},
      {Create({"--network-interface", "@" + missing}),
       "FAILED\nfailed reading file @" + missing + no_file},
      {Create({"--network-interface", R"({"name":"eth1"})", "--resource-group-id", "a",
               "--resource-group-name", "b"}),
       "FAILED\nUnable to unmarshal network interface attachment json: json: cannot decode: "
       "expected an array, got an object\n\n\n"},
      {Create({"--resource-group-id", "a", "--resource-group-name", "b"}),
       "FAILED\nOnly need to specify either '--resource-group-name' or '--resource-group-id'\n\n"},
  });
  // Checked once after the whole list, which works because no reply was set up and no line before
  // it may reach the server.
  EXPECT_TRUE(server.Requests().empty());
}

// Bandwidth and profile differ in what counts as given. A bandwidth of 0 is the same as none,
// while -5 is passed on unchecked. An empty profile is not enough alone, but beside a name it is
// sent as {}.
TEST_F(InstancesTest, UpdateSendsOnlyWhatIsGivenAndNeedsSomething) {
  struct Case {
    std::vector<std::string> args;
    std::string want_body;
  };
  const Case cases[] = {
      {{"instance-update", "i-1", "--bandwidth", "200"}, R"({"bandwidth":200})"},
      {{"instance-update", "i-1", "--name", "web-2"}, R"({"name":"web-2"})"},
      {{"instance-update", "i-1", "--name", "web-2", "--bandwidth", "-5"},
       R"({"bandwidth":-5,"name":"web-2"})"},
      {{"instance-update", "i-1", "--profile", "bc1-4x16"}, R"({"profile":{"name":"bc1-4x16"}})"},
      // Given, even empty, the profile goes with the rest.
      {{"instance-update", "i-1", "--profile", "", "--name", "web-2"},
       R"({"name":"web-2","profile":{}})"},
  };
  server.On("PATCH", "/v1/instances/i-1").Reply(200, kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want_body);
    auto r = Run(c.args);
    EXPECT_EQ(r.out, "Updating instance i-1" + kAsUser + kFullDetail);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(server.Requests().back().body, c.want_body);
  }
  const std::string nothing = "FAILED\nPlease pass at least one of the flags.\n\n";
  // The message is the same with --json: a refusal is printed as plain text, not as JSON.
  ExpectRefusals({
      {{"instance-update", "i-1"}, nothing},
      {{"instance-update", "i-1", "--bandwidth", "0"}, nothing},
      {{"instance-update", "i-1", "--profile", "", "--json"}, nothing},
      {{"instance-update", "--name", "n"}, "FAILED\ninstance id is required.\n\n"},
  });
}

// The percent sign does two jobs: printed text must show it as typed, not treat it as a format,
// and the path must escape it, so 50%x is requested as 50%25x.
TEST_F(InstancesTest, DeleteAsksWithTheIDAsTypedUnlessForced) {
  const std::string asked = "This will delete instance 50%x and cannot be undone. Continue?> ";
  // The 204 is meant for the forced run and the 404 for the confirmed one. The declined and
  // unanswered runs come first and must send nothing, or they would use up these replies.
  server.On("DELETE", "/v1/instances/50%25x")
      .Reply(204)
      .Reply(404, R"({"errors":[{"message":"no such instance"}]})");
  ExpectRuns({
      {"declined, a percent sign shown as typed",
       {"instance-delete", "50%x"},
       "n\n",
       asked + "n\nAborted.\n"},
      {"no answer at all",
       {"instance-delete", "50%x"},
       "",
       asked + "\n",
       1,
       "Could not read from input: EOF\n"},
      {"forced",
       {"instance-delete", "50%x", "-f"},
       "",
       "Deleting instance 50%x" + kAsUser + "OK\nInstance 50%x is deleted.\n"},
      {"confirmed, then not found",
       {"instance-delete", "50%x"},
       "y\n",
       asked + "y\nDeleting instance 50%x" + kAsUser + "FAILED\nno such instance\n\n\n",
       1},
      {"no ID", {"instance-delete", "-f"}, "", "FAILED\ninstance id is required\n\n", 1},
  });
  // Five runs and two requests: declining, giving no answer and leaving out the ID stop before the
  // server is called.
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"DELETE /v1/instances/50%25x?version=2019-01-01",
                                      "DELETE /v1/instances/50%25x?version=2019-01-01"}));
}

// The keys and the password an instance was set up with; the password's bytes ("\xfb\xff\xbf"
// and "A") need both URL-safe characters and padding.
constexpr char kInit[] = R"({"keys":[{"id":"key-1","name":"laptop"},{"id":"key-22","name":"ci"}],)"
                         R"("password":{"encrypted_password":"+/+/QQ==",)"
                         R"("encryption_key":{"id":"key-1","name":"laptop"}}})";

// GetInitParms is called directly through RunUnbound, since no command line leads to it.
class InitParmsTest : public UnboundTest {};

// For a URL-safe text "+" becomes "-" and "/" becomes "_", and the padding stays: "+/+/QQ==" is
// shown as "-_-_QQ==".
TEST_F(InitParmsTest, KeysUnderTheirTitleThenThePasswordInURLSafeBase64) {
  struct Case {
    const char* name;
    std::string answer;
    std::string want_tables;
  };
  // The tables are independent: an empty or null key list drops the "Keys" title together with its
  // table, and a missing password drops the second one. With neither, the progress line stands
  // alone.
  const Case cases[] = {
      {"keys and password", kInit,
       "Keys\n"
       "ID       Name   \n"
       "key-1    laptop   \n"
       "key-22   ci   \n"
       "              \n"
       "Password   -_-_QQ==   \n"
       "Key        laptop(key-1)   \n"},
      {"a password without its key", R"({"keys":[],"password":{"encrypted_password":"QQ=="}})",
       "              \n"
       "Password   QQ==   \n"
       "Key        -   \n"},
      {"neither", R"({"keys":null})", ""},
  };
  // Kept by reference so that the loop below adds its replies to the server's own route. They are
  // queued in the order of the cases, and the second loop must run the cases in that same order.
  auto& route = server.On("GET", "/v1/instances/i-1/initialization");
  for (const Case& c : cases) route.Reply(200, c.answer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = RunUnbound(&Instances::GetInitParms, {"i-1"});
    EXPECT_EQ(r.out, "Getting instance initialization values for i-1" + kAsUser + c.want_tables);
    EXPECT_EQ(r.code, 0);
  }
  EXPECT_EQ(Targets().back(), "GET /v1/instances/i-1/initialization?version=2019-01-01");
}

// JSON keeps the password in the standard alphabet, as the API sent it; the URL-safe form belongs
// to the table. With --json an API error also comes without the progress line.
TEST_F(InitParmsTest, JSONIsTheRecordAndFailuresEndTheCommand) {
  server.On("GET", "/v1/instances/i-1/initialization")
      .Reply(200, kInit)
      .Reply(404, R"({"errors":[{"message":"Instance not found"}]})");
  auto json = RunUnbound(&Instances::GetInitParms, {"i-1", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n    \"keys\": [\n")) << json.out;
  EXPECT_NE(json.out.find("\"encrypted_password\": \"+/+/QQ==\""), std::string::npos) << json.out;
  auto missing = RunUnbound(&Instances::GetInitParms, {"i-1", "--json"});
  EXPECT_EQ(missing.out, "FAILED\nInstance not found\n\n\n");
  EXPECT_EQ(missing.code, 1);
  // No ID and two IDs are refused alike. The helper compares the request count before and after,
  // so the two requests made above don't disturb it.
  ExpectUnboundRefusals(&Instances::GetInitParms, {{}, {"i-1", "i-2"}},
                        "FAILED\ninstance id is required\n\n");
}

}  // namespace
}  // namespace plugin::commands::zu::compute
