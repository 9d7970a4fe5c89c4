// instance-start, instance-stop, instance-reboot, the unbound reset and the action commands, run
// whole against a scripted API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/unbound_run.h"
#include "support/fake_ui.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// An action that has neither started nor completed: its times are absent.
constexpr char kStop[] =
    R"({"id":"a-1","type":"stop","status":"pending","created_at":"2019-06-01T11:00:00Z",)"
    R"("href":"https://api/v1/instances/i1/actions/a-1"})";
// Completed, unlike the stop action: against the clock at 12:00, the start at 09:00 reads "3 hours
// ago" and the completion at 10:00 "2 hours ago".
constexpr char kStart[] =
    R"({"id":"a-2","type":"start","status":"completed","created_at":"2019-06-01T09:00:00Z",)"
    R"("started_at":"2019-06-01T09:00:00Z","completed_at":"2019-06-01T10:00:00Z"})";

// The detail of kStop. The absent times read "a long while ago", and the blank first row is
// "Completed" plus three, 12, and three more for the empty value column, 15 spaces.
const std::string kStopDetail =
    "               \n"
    "ID          a-1   \n"
    "Type        stop   \n"
    "Created     1 hour ago   \n"
    "Started     a long while ago   \n"
    "Completed   a long while ago   \n"
    "Status      pending   \n";

class InstanceActionsTest : public support::CommandTest {};

// Each case pins the prompt, the exit code and the request together. A declined stop ends with 2,
// while input that runs out before an answer is a failure and ends with 1. The -f flag skips the
// question; --json does not, it only removes the progress line.
TEST_F(InstanceActionsTest, StateCommandsAskBeforeStopAndRebootButNotBeforeStart) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string want_out;
    int want_code;
    std::string want_body;  // empty: nothing sent
  };
  const std::string creating = "Creating action stop for instance i1" + kAsUser;
  // The start and reboot cases also expect the stop action's table, because the server answers
  // each of them with kStop. What tells the commands apart is the progress line and the body sent.
  // In the JSON an absent time is written as the year 0001.
  const Case cases[] = {
      {"start asks nothing",
       {"instance-start", "i1"},
       "",
       "Creating action start for instance i1" + kAsUser + kStopDetail,
       0,
       R"({"type":"start"})"},
      {"stop declined ends with 2",
       {"instance-stop", "i1"},
       "n\n",
       "stop server instance: i1?> n\nAborted.\n",
       2,
       ""},
      {"stop confirmed",
       {"instance-stop", "i1"},
       "yes\n",
       "stop server instance: i1?> yes\n" + creating + kStopDetail,
       0,
       R"({"type":"stop"})"},
      {"stop under --json still asks, then shows only the JSON",
       {"instance-stop", "i1", "--json"},
       "y\n",
       "stop server instance: i1?> y\n{\n    \"completed_at\": \"0001-01-01T00:00:00.000Z\",\n"
       "    \"created_at\": \"2019-06-01T11:00:00.000Z\",\n"
       "    \"href\": \"https://api/v1/instances/i1/actions/a-1\",\n    \"id\": \"a-1\",\n"
       "    \"started_at\": \"0001-01-01T00:00:00.000Z\",\n    \"status\": \"pending\",\n"
       "    \"type\": \"stop\"\n}",
       0,
       R"({"type":"stop"})"},
      {"reboot forced",
       {"instance-reboot", "i1", "-f"},
       "",
       "Creating action reboot for instance i1" + kAsUser + kStopDetail,
       0,
       R"({"type":"reboot"})"},
      {"reboot without an answer fails through FAILED",
       {"instance-reboot", "i1"},
       "",
       "reboot server instance: i1?> \nFAILED\nCould not read from input: EOF\n\n",
       1,
       ""},
      {"two IDs", {"instance-start", "i1", "i2"}, "", "FAILED\ninstance id is required\n\n", 1, ""},
  };
  // Queued once for the whole table: the server repeats this reply for each of the four cases that
  // send a request.
  server.On("POST", "/v1/instances/i1/actions").Reply(201, kStop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is shared by all cases, so each one is judged by how many requests it adds, not
    // by the total.
    const std::size_t before = server.Requests().size();
    auto r = Run(c.args, c.input);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, c.want_code);
    auto requests = server.Requests();
    if (c.want_body.empty()) {
      EXPECT_EQ(requests.size(), before);
      continue;
    }
    // This has to stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().target, "/v1/instances/i1/actions?version=2019-01-01");
    EXPECT_EQ(requests.back().body, c.want_body);
  }
}

TEST_F(InstanceActionsTest, ADeclinedStopSaysAbortedInTheFailureColour) {
  // Overrides the fixture's "false" for this test alone. The expected codes are bold cyan for the
  // prompt mark and bold red for "Aborted."; the echoed answer stays uncoloured.
  support::ColorEnv colors("true");
  auto r = Run({"instance-stop", "i1"}, "n\n");
  EXPECT_EQ(r.out, "stop server instance: i1?\x1b[36;1m>\x1b[0m n\n\x1b[31;1mAborted.\x1b[0m\n");
  EXPECT_EQ(r.code, 2);
}

// The base provides RunUnbound, which is given the handler method itself instead of a command
// word.
class ResetTest : public UnboundTest {};

// No command line reaches reset; it is the same state command with its own word.
TEST_F(ResetTest, AsksAndSendsItsWord) {
  server.On("POST", "/v1/instances/i1/actions").Reply(201, kStop);
  for (const char* answer : {"n\n", "y\n"}) {
    SCOPED_TRACE(answer);
    auto r = RunUnbound(&Instances::Reset, {"i1", "--json"}, answer);
    // The answer is echoed with its line feed, so the prefix covers the whole prompt line for both
    // answers.
    EXPECT_TRUE(r.out.starts_with(std::string("reset server instance: i1?> ") + answer)) << r.out;
    EXPECT_EQ(r.code, answer[0] == 'n' ? 2 : 0);
  }
  // One request after two runs: the declined run sent nothing, so the body checked next belongs to
  // the confirmed one.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, R"({"type":"reset"})");
}

// The replies are used up in order, so the table run must come first: it takes the two linked
// pages, and the empty page then serves the later runs. The link here is a bare path, and only its
// start token and the version appear in the second request.
TEST_F(InstanceActionsTest, ActionsOfAllPagesAreOneTableOrOneArrayAndNoneIsNull) {
  server.On("GET", "/v1/instances/i1/actions")
      .Reply(200, std::string(R"({"actions":[)") + kStop +
                      R"(],"next":{"href":"/v1/instances/i1/actions?start=t2"}})")
      .Reply(200, std::string(R"({"actions":[)") + kStart + "]}")
      .Reply(200, R"({"actions":[]})");
  auto table = Run({"instance-actions", "i1"});
  EXPECT_EQ(table.out,
            "Listing actions of instance i1" + kAsUser +
                "ID    Type    Status      Created       Started            Completed   \n"
                "a-1   stop    pending     1 hour ago    a long while ago   a long while ago   \n"
                "a-2   start   completed   3 hours ago   3 hours ago        2 hours ago   \n");
  EXPECT_EQ(table.code, 0);
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/instances/i1/actions?version=2019-01-01",
                                      "GET /v1/instances/i1/actions?start=t2&version=2019-01-01"}));
  // An empty list of actions is written as null, where the list of images gives an empty array.
  auto none = Run({"instance-actions", "i1", "--json"});
  EXPECT_EQ(none.out, "null");
  EXPECT_EQ(none.code, 0);
  auto header = Run({"instance-actions", "i1"});
  EXPECT_EQ(header.out, "Listing actions of instance i1" + kAsUser +
                            "ID   Type   Status   Created   Started   Completed   \n");
  // Without an instance ID the command is refused before the progress line appears.
  EXPECT_EQ(Run({"instance-actions"}).out, "FAILED\ninstance id is required\n\n");
}

// The replies to DELETE depend on the order of the cases below: the forced run takes the 204 and
// the confirmed run the 404. A declined run that sent a request would use up the 204 and upset
// both.
TEST_F(InstanceActionsTest, AnActionIsShownAndCancelled) {
  server.On("GET", "/v1/instances/i1/actions/a-1").Reply(200, kStop);
  server.On("DELETE", "/v1/instances/i1/actions/a-1")
      .Reply(204)
      .Reply(404, R"({"errors":[{"message":"no such action"}]})");
  auto shown = Run({"instance-action", "i1", "a-1"});
  EXPECT_EQ(shown.out, "Getting action a-1 of instance i1" + kAsUser + kStopDetail);
  EXPECT_EQ(shown.code, 0);

  const std::string asked = "This will delete action id a-1 and cannot be undone. Continue?> ";
  const std::string deleting = "Deleting action a-1 from instance i1" + kAsUser;
  // Declining a cancel ends with 0, whereas declining a stop ends with 2. Cases that name no
  // standard error text expect it to be empty, the failing ones included.
  ExpectRuns({
      {"declined ends with 0",
       {"instance-action-cancel", "i1", "a-1"},
       "no\n",
       asked + "no\nAborted.\n"},
      {"forced",
       {"instance-action-cancel", "i1", "a-1", "--force"},
       "",
       deleting + "OK\nAction a-1 is deleted.\n"},
      {"confirmed, then not found",
       {"instance-action-cancel", "i1", "a-1"},
       "y\n",
       asked + "y\n" + deleting + "FAILED\nno such action\n\n\n",
       1},
      {"one ID",
       {"instance-action-cancel", "i1", "-f"},
       "",
       "FAILED\ninstance id and action id are required\n\n",
       1},
      {"three IDs",
       {"instance-action", "i1", "a-1", "x"},
       "",
       "FAILED\ninstance id and action id are required\n\n",
       1},
  });
  // The full record of requests: one GET for the action shown and two DELETEs for the forced and
  // confirmed runs. The declined run and the two with a wrong number of IDs add nothing.
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/instances/i1/actions/a-1?version=2019-01-01",
                                      "DELETE /v1/instances/i1/actions/a-1?version=2019-01-01",
                                      "DELETE /v1/instances/i1/actions/a-1?version=2019-01-01"}));
}

}  // namespace
}  // namespace plugin::commands::zu::compute
