// The built plug-in runs the commands on the parts of an instance (network interfaces, their
// floating IPs and volume attachments) against a scripted API on 127.0.0.1, as the host would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"

namespace {

using e2e::kAsUser;
using e2e::Targets;

// Runs the built plug-in against a scripted server and checks both sides of the exchange: what the
// command prints and returns, and what the server received. A FakeServer is given its replies per
// method and path, an ApiHome is built on that server, and the runs follow. Replies chained on one
// route are used in turn, so the order of the runs decides which answer each command gets. The
// recorded requests are read last, and their indexes follow the order of the runs.
TEST(InstanceParts, InterfacesAsATableAsJSONAndOneInDetail) {
  support::FakeServer api;
  // The list and the detail reply share this one object, so both views can be compared on the same
  // data. It has no subnet, which the table has to show as a dash.
  const std::string nic = R"({"id":"n1","name":"eth0","type":"primary","status":"available",)"
                          R"("port_speed":1000,"primary_ipv4_address":"10.0.0.1","created_at":")" +
                          e2e::HoursAgo(3) +
                          R"(","secondary_addresses":["10.0.0.2","10.0.0.3","10.0.0.4"],)"
                          R"("floating_ips":[{"id":"f1","name":"ip"}]})";
  // The first run gets a list of one interface, the second an object without the
  // network_interfaces key.
  api.On("GET", "/v1/instances/i1/network_interfaces")
      .Reply(200, R"({"network_interfaces":[)" + nic + "]}")
      .Reply(200, "{}");
  api.On("GET", "/v1/instances/i1/network_interfaces/n1").Reply(200, nic);
  e2e::ApiHome home(api);

  auto table = home.Run({"instance-network-interfaces", "i1"});
  EXPECT_EQ(table.out,
            std::string("Listing network interfaces of instance i1") + kAsUser +
                "ID   Name   Type      Subnet   Primary Address   Speed   FloatIPs   Created       "
                "Status   \n"
                "n1   eth0   primary   -        10.0.0.1          1000    {...}      3 hours ago   "
                "available   \n");
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.exit_code, 0);
  // With the key missing from the reply, the JSON output is null and not an empty array, and no
  // "Listing" line precedes it.
  auto none = home.Run({"instance-network-interfaces", "i1", "--json"});
  EXPECT_EQ(none.out, "null");

  auto detail = home.Run({"instance-network-interface", "i1", "n1"});
  // The second and third address go on lines of their own with a blank label. The label column is
  // 20 wide: the 17 characters of Secondary Address plus three spaces.
  EXPECT_NE(detail.out.find("\nSecondary Address   10.0.0.2   \n"
                            "                    10.0.0.3   \n"
                            "                    10.0.0.4   \n"
                            "Status              available   \n"),
            std::string::npos)
      << detail.out;
  EXPECT_EQ(detail.exit_code, 0);
  EXPECT_EQ(api.Requests()[0].Header("Authorization"), e2e::kToken);
}

TEST(InstanceParts, AFloatingIPIsBoundThenItsRemovalDeclinedAndConfirmed) {
  support::FakeServer api;
  const std::string path = "/v1/instances/i1/network_interfaces/n1/floating_ips/1.2.3.4";
  api.On("PUT", path)
      .Reply(201, R"({"id":"f1","address":"1.2.3.4","name":"ip",)"
                  R"("target":{"id":"n1","name":"eth0"}})");
  api.On("DELETE", path).Reply(204);
  e2e::ApiHome home(api);

  // The target in the reply has an id and a name but no address, hence the dash for Target IP
  // below.
  auto added = home.Run({"instance-network-interface-floating-ip-add", "i1", "n1", "1.2.3.4"});
  EXPECT_TRUE(
      added.out.starts_with(std::string("Creating floatingip 1.2.3.4 for instance i1") + kAsUser))
      << added.out;
  EXPECT_NE(added.out.find("\nTarget Type      gw   \nTarget IP        -   \n"), std::string::npos)
      << added.out;
  EXPECT_EQ(added.exit_code, 0);

  const std::string question =
      "This will delete floatingip 1.2.3.4 and cannot be undone. Continue?> ";
  const std::vector<std::string> remove = {"instance-network-interface-floating-ip-remove", "i1",
                                           "n1", "1.2.3.4"};
  // Declining counts as a normal end, with exit code 0. That it sends nothing shows further down,
  // where two removal runs leave a single DELETE.
  auto declined = home.Run(remove, "n\n");
  EXPECT_EQ(declined.out, question + "n\nAborted.\n");
  EXPECT_EQ(declined.exit_code, 0);
  auto removed = home.Run(remove, "y\n");
  EXPECT_EQ(removed.out, question + "y\nDeleting floatingip 1.2.3.4 from instance i1" + kAsUser +
                             "OK\nFloatingip 1.2.3.4 is deleted.\n");
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(removed.exit_code, 0);

  EXPECT_EQ(Targets(api), (std::vector<std::string>{"PUT " + path + "?version=2019-01-01",
                                                    "DELETE " + path + "?version=2019-01-01"}));
  // The address to bind travels in the path alone, so the PUT has no body.
  EXPECT_EQ(api.Requests()[0].body, "");
}

TEST(InstanceParts, VolumeAttachmentsInTheConfiguredLocaleAnUpdateAndItsFailures) {
  support::FakeServer api;
  api.On("GET", "/v1/instances/i1/volume_attachments")
      .Reply(200, R"({"volume_attachments":[{"id":"v1","name":"boot","status":"attached",)"
                  R"("type":"boot","volume":{"id":"vol-0123456789","name":"disk"}}]})");
  // The first update takes the success, the second the 404, so swapping the two runs below would
  // break both expectations.
  api.On("PATCH", "/v1/instances/i1/volume_attachments/v1")
      .Reply(201, R"({"id":"v1","name":"boot","status":"attached","type":"boot"})")
      .Reply(404, R"({"errors":[{"message":"Attachment not found"}]})");
  // This home and the English one below share the server, so the German listing is request 0 in
  // the common log.
  e2e::ApiHome german(api, "de_DE");
  auto listed = german.Run({"instance-volume-attachments", "i1"});
  // The volume id vol-0123456789 is cut to its first eight characters and closed with "-.". The
  // cell disk(vol-0123-.) has 16 characters, so the column is 19 wide. The header Datenträger gets
  // eight spaces, which holds only if ä counts as one character and not as its two bytes.
  EXPECT_NE(
      listed.out.find("\nID   Name   Datenträger        Erstellt           Status     Typ   \n"
                      "v1   boot   disk(vol-0123-.)   "),
      std::string::npos)
      << listed.out;
  EXPECT_EQ(listed.exit_code, 0);

  e2e::ApiHome home(api);
  // Without flags this command still sends its PATCH, with {} as the body, whereas
  // instance-network-interface-update refuses to run without one. The reply has no volume and no
  // creation time, which print as a dash and "a long while ago".
  auto updated = home.Run({"instance-volume-attachment-update", "i1", "v1"});
  EXPECT_EQ(updated.out, std::string("Updating attached volume v1 of instance i1") + kAsUser +
                             "             \n"
                             "ID        v1   \n"
                             "Name      boot   \n"
                             "Volume    -   \n"
                             "Status    attached   \n"
                             "Created   a long while ago   \n"
                             "Type      boot   \n");
  EXPECT_EQ(updated.exit_code, 0);
  auto failed = home.Run({"instance-volume-attachment-update", "i1", "v1", "--name", "x"});
  EXPECT_EQ(failed.out, std::string("Updating attached volume v1 of instance i1") + kAsUser +
                            "FAILED\nAttachment not found\n\n\n");
  EXPECT_EQ(failed.exit_code, 1);
  // The argument count is checked first: there is no progress line, and the count of three
  // requests below leaves no room for one from this run.
  auto wrong = home.Run({"instance-volume-attachment", "i1"});
  EXPECT_EQ(wrong.out, "FAILED\ninstance id and attachment id are required.\n\n");
  EXPECT_EQ(wrong.exit_code, 1);

  const auto requests = api.Requests();
  // This must be an ASSERT, because the lines after it index into the vector.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].body, "{}");
  EXPECT_EQ(requests[2].body, R"({"name":"x"})");
}

TEST(InstanceParts, AnInterfacesPortSpeedIsSentAloneOrWithItsName) {
  support::FakeServer api;
  // This one reply answers both accepted updates, so the second run is judged by its exit code and
  // request body, not by the speed returned.
  api.On("PATCH", "/v1/instances/i1/network_interfaces/n1")
      .Reply(201, R"({"id":"n1","name":"eth0","port_speed":100,"status":"available"})");
  e2e::ApiHome home(api);
  auto r = home.Run({"instance-network-interface-update", "i1", "n1", "--port-speed", "100"});
  EXPECT_NE(r.out.find("\nSpeed        100   \n"), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(home.Run({"instance-network-interface-update", "i1", "n1", "--name", "eth0",
                      "--port-speed=1000", "--json"})
                .exit_code,
            0);
  // A speed of 0 is no speed, and a speed that is no number is refused by the parser.
  auto zero = home.Run({"instance-network-interface-update", "i1", "n1", "--port-speed", "0"});
  EXPECT_EQ(zero.out, "FAILED\nPlease pass at least one of the flags.\n\n");
  EXPECT_EQ(zero.exit_code, 1);
  auto word = home.Run({"instance-network-interface-update", "i1", "n1", "--port-speed", "fast"});
  // A parser error prints the usage help instead of a FAILED block. Only its beginning is
  // compared, so the help text may change freely.
  EXPECT_TRUE(word.out.starts_with("Incorrect Usage.\n\nNAME:\n")) << word.out;
  EXPECT_EQ(word.exit_code, 1);

  const auto requests = api.Requests();
  // Four runs leave two requests: neither the zero nor the word reached the server.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, R"({"port_speed":100})");
  EXPECT_EQ(requests[1].body, R"({"name":"eth0","port_speed":1000})");
}

}  // namespace
