// vpcs, vpc, vpc-create, vpc-update and vpc-delete, run whole against a scripted API.
#include "plugin/commands/zu/network/vpcs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"

namespace plugin::commands::zu::network {
namespace {

using support::kAsUser;

constexpr char kAlpha[] = R"({"id":"vpc-1","name":"alpha","is_default":true,)"
                          R"("created_at":"2019-06-01T09:00:00Z","status":"available",)"
                          R"("resource_group":{"id":"0123456789abcdef","name":"rg"}})";
// It lacks is_default, a creation time and a group. The first must read as "no", the same as a
// false value would.
constexpr char kBare[] = R"({"id":"vpc-2","name":"b","status":"pending"})";

// The group's ID is whole here, whereas the list shortens it to "rg(01234567-.)". Create and
// update expect this same text, because they show the VPC that the API answers with.
const std::string kAlphaDetail =
    "                    \n"
    "ID               vpc-1   \n"
    "Name             alpha   \n"
    "Default          yes   \n"
    "Resource Group   rg(0123456789abcdef)   \n"
    "Created          3 hours ago   \n"
    "Status           available   \n";

class VpcsTest : public support::CommandTest {};

TEST_F(VpcsTest, PagesMakeOneTableWithTheDefaultAsYesOrNoAndTheGroupShort) {
  // The next link is a full address this time, built from the test server's own URL so that
  // following it comes back here. The floating IP list covers a link that is just a path.
  server.On("GET", "/v1/vpcs")
      .Reply(200, std::string(R"({"vpcs":[)") + kAlpha + R"(],"next":{"href":")" + server.URL() +
                      R"(/v1/vpcs?start=tok2"}})")
      .Reply(200, std::string(R"({"vpcs":[)") + kBare + "]}");
  ExpectRuns({{"extra arguments are ignored",
               {"vpcs", "a", "b"},
               "",
               "Listing vpcs" + kAsUser +
                   "ID      Name    Default   Created            Status      Resource Group   \n"
                   "vpc-1   alpha   yes       3 hours ago        available   rg(01234567-.)   \n"
                   "vpc-2   b       no        a long while ago   pending     -   \n"}});
  // The second request keeps the token from the link and gains the version, which the link lacks.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/vpcs?version=2019-01-01",
                                                 "GET /v1/vpcs?start=tok2&version=2019-01-01"}));
}

TEST_F(VpcsTest, ListOutcomes) {
  server.On("GET", "/v1/vpcs")
      .Reply(200, R"({"vpcs":[]})")
      .Reply(200, R"({"vpcs":[]})")
      .Reply(500, R"({"errors":[{"message":"boom"}]})");
  // With no rows the table still prints its headings, each followed by 3 spaces, since there is
  // nothing wider to make room for. Under --json the same answer is an empty array, but an error
  // stays plain text.
  ExpectRuns({
      {"empty",
       {"vpcs"},
       "",
       "Listing vpcs" + kAsUser + "ID   Name   Default   Created   Status   Resource Group   \n"},
      {"empty, as JSON", {"vpcs", "--json"}, "", "[]"},
      {"an error document under --json",
       {"vpcs", "--json"},
       "",
       "FAILED\nboom\n\n\n",
       1,
       "FAILED\nFailed to list vpcs.\n\n"},
  });
}

TEST_F(VpcsTest, TheDetailAndItsJSON) {
  server.On("GET", "/v1/vpcs/vpc-1").Reply(200, kAlpha);
  server.On("GET", "/v1/vpcs/vpc-2").Reply(200, kBare);
  // The body is valid JSON without an errors list, so there is no message to show. The expected
  // output falls back to the status code and the body as received.
  server.On("GET", "/v1/vpcs/gone").Reply(403, "{}");
  // In the JSON the creation time gains milliseconds, 09:00:00Z becoming 09:00:00.000Z, and the
  // group is a nested object with its whole ID instead of the name(ID) form of the table.
  ExpectRuns({
      {"every row", {"vpc", "vpc-1"}, "", "Getting vpc vpc-1" + kAsUser + kAlphaDetail},
      {"no resource group",
       {"vpc", "vpc-2"},
       "",
       "Getting vpc vpc-2" + kAsUser +
           "                    \n"
           "ID               vpc-2   \n"
           "Name             b   \n"
           "Default          no   \n"
           "Resource Group   -   \n"
           "Created          a long while ago   \n"
           "Status           pending   \n"},
      {"JSON",
       {"vpc", "vpc-1", "--json"},
       "",
       "{\n"
       "    \"created_at\": \"2019-06-01T09:00:00.000Z\",\n"
       "    \"id\": \"vpc-1\",\n"
       "    \"is_default\": true,\n"
       "    \"name\": \"alpha\",\n"
       "    \"resource_group\": {\n"
       "        \"id\": \"0123456789abcdef\",\n"
       "        \"name\": \"rg\"\n"
       "    },\n"
       "    \"status\": \"available\"\n"
       "}"},
      {"a status without an error document",
       {"vpc", "gone"},
       "",
       "Getting vpc gone" + kAsUser +
           "FAILED\nError response from server. Status code: 403; description: {}.\n\n",
       1,
       "FAILED\nFailed to get vpc.\n\n"},
  });
}

// Texts of the API's answer are data: their control characters are written out, so that an
// answer cannot move the cursor, clear the screen or retitle the terminal; line breaks between
// the error document's messages stay.
TEST_F(VpcsTest, ControlCharactersOfAnErrorAreWrittenOut) {
  server.On("GET", "/v1/vpcs/vpc-1")
      .Reply(404, R"({"errors":[{"message":"gone\u001b[2J"},{"message":"back\rover"}]})")
      .Reply(418, "\x1b]0;pwned\x07");
  // The carriage return inside a message is written as \r, while the line break that separates the
  // two messages stays real. In the raw body the bell character 0x07 becomes \a.
  ExpectRuns({
      {"an error document",
       {"vpc", "vpc-1"},
       "",
       "Getting vpc vpc-1" + kAsUser + "FAILED\ngone\\x1b[2J\nback\\rover\n\n\n",
       1,
       "FAILED\nFailed to get vpc.\n\n"},
      {"a raw body",
       {"vpc", "vpc-1", "--json"},
       "",
       "FAILED\nError response from server. Status code: 418; description: \\x1b]0;pwned\\a.\n\n",
       1,
       "FAILED\nFailed to get vpc.\n\n"},
  });
}

TEST_F(VpcsTest, RefusalsSendNothing) {
  // Create, update and delete take exactly one argument, and two of them give the same "required"
  // message as none. The delete case shows that -f skips the question but not this check. An empty
  // --name counts as no flag.
  ExpectRuns({
      {"vpc without an ID", {"vpc"}, "", "FAILED\nvpc id is required\n\n", 1},
      {"vpc-create with two names",
       {"vpc-create", "a", "b"},
       "",
       "FAILED\nvpc name is required.\n\n",
       1},
      {"vpc-update without an ID", {"vpc-update"}, "", "FAILED\nvpc id is required.\n\n", 1},
      {"vpc-delete with two IDs",
       {"vpc-delete", "a", "b", "-f"},
       "",
       "FAILED\nvpc id is required.\n\n",
       1},
      {"vpc-update without a name",
       {"vpc-update", "vpc-1", "--name", ""},
       "",
       "FAILED\nPlease pass at least one of the flags.\n\n",
       1},
      {"both resource group flags, under --json too",
       {"vpc-create", "net1", "--resource-group-id", "a", "--resource-group-name", "b", "--json"},
       "",
       "FAILED\nOnly need to specify either '--resource-group-name' or '--resource-group-id'\n\n",
       1},
  });
  // No reply is scripted in this test; a check made only after sending would show up here as a
  // request.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VpcsTest, CreateSendsTheNameTheGroupAndIsDefaultOnlyWhenGiven) {
  // Each of the four runs sends one request, so the 400 falls to the last.
  server.On("POST", "/v1/vpcs")
      .Reply(201, kAlpha)
      .Reply(201, kAlpha)
      .Reply(201, kAlpha)
      .Reply(400, R"({"errors":[{"message":"name taken"}]})");
  const std::string progress = "Creating vpc net1 in resource group ";
  // The progress line names the default group but shows a group given by ID as that ID. It is
  // printed before the API answers, so the refused run has it too.
  ExpectRuns({
      {"default",
       {"vpc-create", "net1", "--default"},
       "",
       progress + "Default" + kAsUser + kAlphaDetail},
      {"not default", {"vpc-create", "net1"}, "", progress + "Default" + kAsUser + kAlphaDetail},
      {"a group by ID",
       {"vpc-create", "net1", "--resource-group-id", "rg-9"},
       "",
       progress + "rg-9" + kAsUser + kAlphaDetail},
      {"refused by the API",
       {"vpc-create", "net1"},
       "",
       progress + "Default" + kAsUser + "FAILED\nname taken\n\n\n",
       1,
       "FAILED\nFailed to create vpc.\n\n"},
  });
  // Without --default the key is left out and not sent as false.
  EXPECT_EQ(Bodies(), (std::vector<std::string>{
                          R"({"is_default":true,"name":"net1","resource_group":{"id":"rg-guid"}})",
                          R"({"name":"net1","resource_group":{"id":"rg-guid"}})",
                          R"({"name":"net1","resource_group":{"id":"rg-9"}})",
                          R"({"name":"net1","resource_group":{"id":"rg-guid"}})",
                      }));
}

TEST_F(VpcsTest, ADefaultNetworkACLIsSentWhenItsFlagIsGivenEvenEmpty) {
  server.On("POST", "/v1/vpcs").Reply(201, kAlpha);
  ASSERT_EQ(Run({"vpc-create", "net1", "--default-network-acl-id", "acl-1", "--json"}).code, 0);
  // The equals sign with nothing after it gives the flag an empty value. It still counts as given,
  // so the body has an empty object, whereas the next run, without the flag, has no such key.
  ASSERT_EQ(Run({"vpc-create", "net1", "--default-network-acl-id=", "--json"}).code, 0);
  ASSERT_EQ(Run({"vpc-create", "net1", "--json"}).code, 0);
  EXPECT_EQ(
      Bodies(),
      (std::vector<std::string>{
          R"({"default_network_acl":{"id":"acl-1"},"name":"net1","resource_group":{"id":"rg-guid"}})",
          R"({"default_network_acl":{},"name":"net1","resource_group":{"id":"rg-guid"}})",
          R"({"name":"net1","resource_group":{"id":"rg-guid"}})",
      }));
}

TEST_F(VpcsTest, UpdateRenamesAndShowsTheVpcItGetsBack) {
  // The second reply is a 404, so the same command line first succeeds and then fails.
  server.On("PATCH", "/v1/vpcs/vpc-1")
      .Reply(200, kAlpha)
      .Reply(404, R"({"errors":[{"message":"no such vpc"}]})");
  ExpectRuns({
      {"renamed",
       {"vpc-update", "vpc-1", "--name", "alpha"},
       "",
       "Updating vpc vpc-1" + kAsUser + kAlphaDetail},
      {"not found",
       {"vpc-update", "vpc-1", "--name", "alpha", "--json"},
       "",
       "FAILED\nno such vpc\n\n\n",
       1,
       "FAILED\nFailed to update vpc.\n\n"},
  });
  // The body is the same both times, as --json changes the output and not the request.
  EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"name":"alpha"})", R"({"name":"alpha"})"}));
}

TEST_F(VpcsTest, DeleteAsksUnlessForcedAndTellsTheOutcome) {
  // The forced run takes the 204 and the confirmed one the 409. The three runs before them end at
  // the prompt and must leave both replies unused.
  server.On("DELETE", "/v1/vpcs/vpc-1")
      .Reply(204)
      .Reply(409, R"({"errors":[{"message":"vpc in use"}]})");
  const std::string asked = "This will delete vpc vpc-1 and cannot be undone. Continue?> ";
  // An ID with %d and braces must reach the prompt unchanged, so it can't be used as a format or
  // template itself. Input that ends without an answer is neither yes nor no: nothing is deleted,
  // but unlike declining it exits with 1 and an error.
  ExpectRuns({
      {"declined", {"vpc-delete", "vpc-1"}, "n\n", asked + "n\nAborted.\n"},
      {"an ID that reads like a format or a field is shown as typed",
       {"vpc-delete", "50%d{{.Username}}"},
       "no\n",
       "This will delete vpc 50%d{{.Username}} and cannot be undone. Continue?> no\nAborted.\n"},
      {"no answer",
       {"vpc-delete", "vpc-1"},
       "",
       asked + "\n",
       1,
       "Could not read from input: EOF\n"},
      {"forced",
       {"vpc-delete", "vpc-1", "-f"},
       "",
       "Deleting vpc vpc-1" + kAsUser + "OK\nvpc vpc-1 is deleted.\n"},
      {"confirmed, then refused",
       {"vpc-delete", "vpc-1"},
       "y\n",
       asked + "y\nDeleting vpc vpc-1" + kAsUser + "FAILED\nvpc in use\n\n\n",
       1,
       "FAILED\nFailed to delete vpc.\n\n"},
  });
  // Two requests for five runs: only the forced and the confirmed delete were sent.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"DELETE /v1/vpcs/vpc-1?version=2019-01-01",
                                                 "DELETE /v1/vpcs/vpc-1?version=2019-01-01"}));
}

}  // namespace
}  // namespace plugin::commands::zu::network
