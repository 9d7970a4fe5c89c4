// instance-volume-attachments, instance-volume-attachment and instance-volume-attachment-update,
// run whole against a scripted API.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/unbound_run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// The volume ID is longer than eight characters, so that the list's short form and the detail's
// whole one can be told apart.
constexpr char kBoot[] =
    R"({"id":"va-1","name":"boot","status":"attached","type":"boot",)"
    R"("created_at":"2019-06-01T09:00:00Z","volume":{"id":"vol-0123456789","name":"disk0"}})";
// Without a volume reference.
constexpr char kLoose[] = R"({"id":"va-2","name":"data","status":"attaching","type":"data"})";

// Expected from show, update and create alike, since all three print the record the API answers
// with. The header is 13 spaces: 7 for Created and two gaps of three.
const std::string kBootDetail =
    "             \n"
    "ID        va-1   \n"
    "Name      boot   \n"
    "Volume    disk0(vol-0123456789)   \n"
    "Status    attached   \n"
    "Created   3 hours ago   \n"
    "Type      boot   \n";

// Show and update share this path and differ in the method; the version query is added where
// targets are compared.
const std::string kAttachment = "/v1/instances/i-1/volume_attachments/va-1";

class VolumeAttachmentsTest : public support::CommandTest {};

// The columns are not in the order of the detail, which puts Status before Created. A wrong order
// would still look plausible, so whole lines are compared.
TEST_F(VolumeAttachmentsTest, TheListShowsTheVolumeShortAndCreatedBeforeStatus) {
  server.On("GET", "/v1/instances/i-1/volume_attachments")
      .Reply(200, std::string(R"({"volume_attachments":[)") + kBoot + "," + kLoose + "]}");
  auto r = Run({"instance-volume-attachments", "i-1"});
  // disk0(vol-0123-.) is vol-0123456789 cut to eight characters. An attachment without a volume
  // gets a dash, and one without a creation time reads "a long while ago".
  EXPECT_EQ(r.out,
            "Listing Vdisks of instance i-1" + kAsUser +
                "ID     Name   Volume              Created            Status      Type   \n"
                "va-1   boot   disk0(vol-0123-.)   3 hours ago        attached    boot   \n"
                "va-2   data   -                   a long while ago   attaching   data   \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(
      Targets(),
      (std::vector<std::string>{"GET /v1/instances/i-1/volume_attachments?version=2019-01-01"}));
}

// A missing list and an empty one stay distinct in JSON, as null and [].
TEST_F(VolumeAttachmentsTest, TheListsJSONIsTheListAsTheAnswerHoldsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "null"},
      {R"({"volume_attachments":[]})", "[]"},
  };
  auto& route = server.On("GET", "/v1/instances/i-1/volume_attachments");
  // Replies are used in the order queued, so both loops have to walk the cases alike.
  for (const auto& [answer, want] : cases) route.Reply(200, answer);
  for (const auto& [answer, want] : cases) {
    SCOPED_TRACE(answer);
    auto r = Run({"instance-volume-attachments", "i-1", "--json"});
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.code, 0);
  }
}

TEST_F(VolumeAttachmentsTest, TheDetailShowsTheWholeVolumeIDOrADash) {
  // The same path is asked twice: the first run gets kBoot and the second kLoose.
  server.On("GET", kAttachment).Reply(200, kBoot).Reply(200, kLoose);
  auto boot = Run({"instance-volume-attachment", "i-1", "va-1"});
  EXPECT_EQ(boot.out, "Getting Vdisk va-1 of instance i-1" + kAsUser + kBootDetail);
  EXPECT_EQ(boot.code, 0);
  auto loose = Run({"instance-volume-attachment", "i-1", "va-1"});
  // The leading newline ties the match to the start of a row, and the trailing one shows that
  // nothing follows the dash.
  EXPECT_NE(loose.out.find("\nVolume    -   \n"), std::string::npos) << loose.out;
}

TEST_F(VolumeAttachmentsTest, UpdateSendsTheNameOnlyWhenGivenAndShowsWhatTheAPIGivesBack) {
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::string want_body;
  };
  // Without --name the update still goes out, with an empty object as its body.
  // instance-network-interface-update differs here: it refuses to run when no flag is given.
  const Case cases[] = {
      {"a new name", {"--name", "boot"}, R"({"name":"boot"})"},
      {"no name is no error", {}, "{}"},
  };
  // One 201 reply answers all three runs, so the table is the same whether or not a name was sent.
  server.On("PATCH", kAttachment).Reply(201, kBoot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built afresh for each case, so flags do not pile up from one case to the next.
    std::vector<std::string> args = {"instance-volume-attachment-update", "i-1", "va-1"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto r = Run(args);
    EXPECT_EQ(r.out, "Updating attached volume va-1 of instance i-1" + kAsUser + kBootDetail);
    EXPECT_EQ(r.code, 0);
    // Ends the test here if nothing was sent, as back() needs a request to look at.
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back().target, kAttachment + "?version=2019-01-01");
    EXPECT_EQ(server.Requests().back().body, c.want_body);
  }
  auto json = Run({"instance-volume-attachment-update", "i-1", "va-1", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": \"2019-06-01T09:00:00.000Z\",\n"))
      << json.out;
}

// An API error comes after the progress line, because the request was already under way. A wrong
// number of arguments is caught earlier, so there FAILED is the first thing printed.
TEST_F(VolumeAttachmentsTest, FailuresEndTheCommand) {
  server.On("PATCH", kAttachment)
      .Reply(404, R"({"errors":[{"message":"Volume attachment not found"}]})");
  auto missing = Run({"instance-volume-attachment-update", "i-1", "va-1", "--name", "x"});
  EXPECT_EQ(missing.out, "Updating attached volume va-1 of instance i-1" + kAsUser +
                             "FAILED\nVolume attachment not found\n\n\n");
  EXPECT_EQ(missing.code, 1);

  const std::string two = "FAILED\ninstance id and attachment id are required.\n\n";
  // The value after --name belongs to the flag, so the update case has one argument and lacks the
  // attachment ID.
  ExpectRefusals({
      {{"instance-volume-attachments"}, "FAILED\ninstance id is required.\n\n"},
      {{"instance-volume-attachment", "i-1", "va-1", "x"}, two},
      {{"instance-volume-attachment-update", "i-1", "--name", "x", "--json"}, two},
  });
}

// As with the interfaces, create and delete are called as Instances methods and not by command
// name.
class VolAttachmentCreateDeleteTest : public UnboundTest {};

TEST_F(VolAttachmentCreateDeleteTest, CreateSendsTheNameAndTheVolumeAndShowsTheAttachment) {
  // Three replies for the three runs below in order: table, JSON and the refusal by the API. An
  // extra run in between would take the 400 too early.
  server.On("POST", "/v1/instances/i-1/volume_attachments")
      .Reply(201, kBoot)
      .Reply(201, kBoot)
      .Reply(400, R"({"errors":[{"message":"Volume is in use"}]})");
  auto r = RunUnbound(&Instances::CreateVolAttachment, {"boot", "i-1", "vol-1"});
  EXPECT_EQ(r.out, "Creating volume boot for instance i-1" + kAsUser + kBootDetail);
  EXPECT_EQ(r.code, 0);
  // Checked straight after the first run, while the log holds exactly one request.
  EXPECT_EQ(
      Targets(),
      (std::vector<std::string>{"POST /v1/instances/i-1/volume_attachments?version=2019-01-01"}));
  // The volume argument is wrapped in an object with an id, and the instance appears only in the
  // path.
  EXPECT_EQ(server.Requests().back().body, R"({"name":"boot","volume":{"id":"vol-1"}})");
  auto json = RunUnbound(&Instances::CreateVolAttachment, {"boot", "i-1", "vol-1", "--json"});
  EXPECT_TRUE(json.out.starts_with("{\n    \"created_at\": \"2019-06-01T09:00:00.000Z\",\n"))
      << json.out;
  auto in_use = RunUnbound(&Instances::CreateVolAttachment, {"boot", "i-1", "vol-1"});
  EXPECT_EQ(in_use.out,
            "Creating volume boot for instance i-1" + kAsUser + "FAILED\nVolume is in use\n\n\n");
  EXPECT_EQ(in_use.code, 1);
  ExpectUnboundRefusals(&Instances::CreateVolAttachment,
                        {{"boot", "i-1"}, {"boot", "i-1", "vol-1", "x", "--json"}},
                        "FAILED\nRequired parameters are missing, please see help.\n\n");
}

TEST_F(VolAttachmentCreateDeleteTest, DeleteAsksWithTheIDAsTyped) {
  // The percent sign shows that the ID is printed as typed but escaped in the path, where 50%x
  // becomes 50%25x. The closing line writes vdisk in lower case, unlike the question and the
  // progress line.
  ExpectConfirmedDelete(&Instances::DeleteVolAttachment,
                        {.args = {"i-1", "50%x"},
                         .target = "/v1/instances/i-1/volume_attachments/50%25x?version=2019-01-01",
                         .question = "This will delete Vdisk 50%x and cannot be undone. Continue?",
                         .progress = "Deleting Vdisk 50%x from instance i-1" + kAsUser,
                         .done = "vdisk 50%x is deleted."});
  // The second case has no -f and is still refused without a question, so the arguments are
  // counted before the user is asked.
  ExpectUnboundRefusals(&Instances::DeleteVolAttachment, {{"i-1", "-f"}, {"i-1", "va-1", "x"}},
                        "FAILED\ninstance id and attachment id are required.\n\n");
}

}  // namespace
}  // namespace plugin::commands::zu::compute
