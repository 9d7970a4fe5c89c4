// keys, key, key-create, key-update and key-delete, run whole against a scripted API.
#include "plugin/commands/zu/compute/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "support/run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// The fingerprint has one colon and a long second piece, and the group's ID is longer than eight
// characters, so the list has to shorten both while the detail view shows them whole.
constexpr char kKey[] = R"({"id":"key-1","name":"laptop","type":"rsa","length":2048,)"
                        R"("fingerprint":"SHA256:abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG",)"
                        R"("public_key":"ssh-rsa AAAA","created_at":"2019-05-30T12:00:00Z",)"
                        R"("resource_group":{"id":"0123456789abcdef","name":"rg"}})";

class KeysTest : public support::CommandTest {};

// The fingerprint is split at its colons and the second piece is used, cut to 16 characters. The
// two dots are added even when nothing was cut: "SHA256:abcdefghijklmnopqrst…" gives
// "abcdefghijklmnop..", "aa:bb:cc" gives "bb..", and "nocolon", which has no second piece, gives a
// dash.
TEST_F(KeysTest, TheListShowsTheFingerprintsSecondPieceCutTo16Characters) {
  server.On("GET", "/v1/keys")
      .Reply(200, std::string(R"({"keys":[)") + kKey + R"(],"next":{"href":"/v1/keys?start=p2"}})")
      .Reply(200, R"({"keys":[{"id":"key-2","name":"pairs","fingerprint":"aa:bb:cc"},)"
                  R"({"id":"key-3","name":"plain","fingerprint":"nocolon"}]})");
  auto r = Run({"keys"});
  // A missing type is left blank and a missing length is 0, while a missing group is a dash. The
  // group's ID is cut to its first eight characters, so 0123456789abcdef reads 01234567-. here.
  EXPECT_EQ(r.out,
            "Listing keys" + kAsUser +
                "ID      Name     Type   Length   FingerPrint          Created            "
                "Resource Group   \n"
                "key-1   laptop   rsa    2048     abcdefghijklmnop..   2 days ago         "
                "rg(01234567-.)   \n"
                "key-2   pairs           0        bb..                 a long while ago   -   \n"
                "key-3   plain           0        -                    a long while ago   -   \n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/keys?version=2019-01-01",
                                                 "GET /v1/keys?start=p2&version=2019-01-01"}));
}

// The replies are used in order, so the --json run has to come first to get the empty list and
// leave the 500 to the plain run.
TEST_F(KeysTest, ListOutcomes) {
  server.On("GET", "/v1/keys")
      .Reply(200, R"({"keys":[]})")
      .Reply(500, R"({"errors":[{"message":"down"}]})");
  auto empty = Run({"keys", "--json"});
  EXPECT_EQ(empty.out, "[]");
  EXPECT_EQ(empty.code, 0);
  auto failed = Run({"keys"});
  EXPECT_EQ(failed.out, "Listing keys" + kAsUser + "FAILED\ndown\n\n\n");
  // A failed key list reports twice: the API's message goes to the normal output after the
  // progress line, and a general one goes to the error output. The instance list leaves the error
  // output empty.
  EXPECT_EQ(failed.err, "FAILED\nFailed to list SSH keys.\n\n");
  EXPECT_EQ(failed.code, 1);
}

// Shared by the detail, create and update tests, whose replies are all kKey. The header row is 20
// spaces: 14 for "Resource Group", 3 after it and 3 after the empty second cell.
const std::string kKeyDetail =
    "                    \n"
    "ID               key-1   \n"
    "Name             laptop   \n"
    "Type             rsa   \n"
    "Length           2048   \n"
    "FingerPrint      SHA256:abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG   \n"
    "Key              ssh-rsa AAAA   \n"
    "Created          2 days ago   \n"
    "Resource Group   rg(0123456789abcdef)   \n";

TEST_F(KeysTest, TheDetailShowsEveryRowWholeWithTheLongReference) {
  server.On("GET", "/v1/keys/key-1").Reply(200, kKey);
  auto r = Run({"key", "key-1"});
  EXPECT_EQ(r.out, "Getting key key-1" + kAsUser + kKeyDetail);
  EXPECT_EQ(r.code, 0);
}

// The detail says "laptop" although k1 is created, because it is made from the reply; what was
// really sent is checked through the bodies.
TEST_F(KeysTest, CreateSendsTheNameTheKeyOrTheFilesContentAndTheResourceGroup) {
  support::TempDir dir;
  const std::string file = (dir.path() / "id_rsa.pub").string();
  support::WriteFile(file, "ssh-rsa FROMFILE me@host\n");
  // The four runs differ in their output just by the group in the progress line: the targeted
  // group's name, or the ID given with --resource-group-id.
  const auto created = [](const std::string& group) {
    return "Creating key k1 in resource group " + group + kAsUser + kKeyDetail;
  };
  server.On("POST", "/v1/keys").Reply(201, kKey);
  ExpectRuns({
      {"typed key, targeted group", {"key-create", "k1", "ssh-rsa AAAA"}, "", created("Default")},
      {"a file, its line feed kept", {"key-create", "k1", "@" + file}, "", created("Default")},
      {"an empty key is still sent", {"key-create", "k1", ""}, "", created("Default")},
      {"a group by ID",
       {"key-create", "k1", "x", "--resource-group-id", "rg-9"},
       "",
       created("rg-9")},
  });
  EXPECT_EQ(Targets(), std::vector<std::string>(4, "POST /v1/keys?version=2019-01-01"));
  // Bodies are compared in the order of the runs. The file's final line feed is sent as \n and not
  // trimmed, and an empty key is still sent as "public_key":"" instead of being left out.
  EXPECT_EQ(
      Bodies(),
      (std::vector<std::string>{
          R"({"name":"k1","public_key":"ssh-rsa AAAA","resource_group":{"id":"rg-guid"}})",
          R"({"name":"k1","public_key":"ssh-rsa FROMFILE me@host\n","resource_group":{"id":"rg-guid"}})",
          R"({"name":"k1","public_key":"","resource_group":{"id":"rg-guid"}})",
          R"({"name":"k1","public_key":"x","resource_group":{"id":"rg-9"}})",
      }));
}

// Covers the argument count (none, too few or too many), an unreadable key file, two group flags
// at once and a missing new name. An empty --name counts as missing.
TEST_F(KeysTest, RefusalsSendNothing) {
  support::TempDir dir;
  const std::string missing = (dir.path() / "none.pub").string();
  ExpectRefusals({
      {{"key"}, "FAILED\nkey id is required\n\n"},
      {{"key-update", "a", "b", "--name", "n"}, "FAILED\nkey id is required\n\n"},
      {{"key-delete", "-f"}, "FAILED\nkey id is required\n\n"},
      {{"key-create", "only-a-name"}, "FAILED\nkey name and content are required\n\n"},
      {{"key-create", "k", "@" + missing, "--json"},
       "FAILED\nfailed reading file @" + missing + ": open " + missing +
           ": no such file or directory\n\n"},
      {{"key-create", "k", "x", "--resource-group-id", "a", "--resource-group-name", "b"},
       "FAILED\nOnly need to specify either '--resource-group-name' or '--resource-group-id'\n\n"},
      {{"key-update", "key-1"}, "FAILED\nkey name is required\n\n"},
      {{"key-update", "key-1", "--name", ""}, "FAILED\nkey name is required\n\n"},
  });
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(KeysTest, UpdateRenamesAndShowsTheKeyItGetsBack) {
  server.On("PATCH", "/v1/keys/key-1").Reply(200, kKey);
  auto r = Run({"key-update", "key-1", "--name", "laptop"});
  EXPECT_EQ(r.out, "Updating key key-1" + kAsUser + kKeyDetail);
  // Stops the test before the element access below, which would be undefined on an empty list.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, R"({"name":"laptop"})");
  // The PATCH route gives its one reply again. With --json there is no progress line, and the time
  // gains milliseconds: 12:00:00Z is written as 12:00:00.000Z.
  auto json = Run({"key-update", "key-1", "--name", "laptop", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": \"2019-05-30T12:00:00.000Z\",\n"))
      << json.out;
}

TEST_F(KeysTest, DeleteAsksUnlessForcedAndTellsTheOutcome) {
  const std::string asked = "This will delete key key-1 and cannot be undone. Continue?> ";
  // The forced run takes the 204 and the confirmed one the 404. The declined run comes first and
  // must not use up a reply.
  server.On("DELETE", "/v1/keys/key-1")
      .Reply(204)
      .Reply(404, R"({"errors":[{"message":"no such key"}]})");
  ExpectRuns({
      {"declined", {"key-delete", "key-1"}, "n\n", asked + "n\nAborted.\n"},
      {"forced",
       {"key-delete", "key-1", "--force"},
       "",
       "Deleting key key-1" + kAsUser + "OK\nKey key-1 is deleted.\n"},
      {"confirmed, then not found",
       {"key-delete", "key-1"},
       "yes\n",
       asked + "yes\nDeleting key key-1" + kAsUser + "FAILED\nno such key\n\n\n",
       1},
  });
  // Three runs but two requests, which shows that the declined delete sent nothing.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"DELETE /v1/keys/key-1?version=2019-01-01",
                                                 "DELETE /v1/keys/key-1?version=2019-01-01"}));
}

}  // namespace
}  // namespace plugin::commands::zu::compute
