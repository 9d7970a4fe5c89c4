// Runs one whole command in-process as the host would start it: the real dispatch, handler and
// API client, a logged-in fake context, the fake UI's buffers and a scripted API on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cli/app.h"
#include "platform/cli/command.h"
#include "platform/text/relative_time.h"
#include "plugin/commands/commands.h"
#include "plugin/i18n/scoped_locale.h"
#include "support/fake_context.h"
#include "support/fake_server.h"
#include "support/fake_ui.h"
#include "support/process_state.h"
#include "support/scoped_env.h"

namespace support {

struct CommandOutcome {
  int code = -1;
  std::string out, err;
};

// One run of a table of runs: the command line, the answers to its prompts and all it must show.
struct RunCase {
  std::string name;
  std::vector<std::string> args;
  std::string input;
  std::string want_out;
  int want_code = 0;
  std::string want_err;
};

// The present moment of every handler test: 2019-06-01T12:00:00Z.
inline constexpr platform::text::Instant kTestNow{1559390400, 0};

class CommandTest : public testing::Test {
 protected:
  CommandTest()
      : env_({{"NIMBREL_VX_NG_API_ENDPOINT", server.URL()}}),
        colors_("false"),
        clock_(kTestNow),
        context(FakeContext::LoggedIn()) {}

  // `args` after the namespace word; `input` answers the prompts.
  CommandOutcome Run(std::vector<std::string> args, std::string input = "") {
    FakeUi ui(std::move(input));
    platform::cli::App app = plugin::commands::GetCliApp(*context, ui.ui());
    args.insert(args.begin(), "vx-ng");
    CommandOutcome outcome;
    outcome.code = app.Run(
        args, [&](std::string_view text) { (void)ui.ui().Writer().Write(text); },
        [&](std::string_view text) { (void)ui.ui().ErrWriter().Write(text); });
    outcome.out = ui.out();
    outcome.err = ui.err();
    return outcome;
  }

  // Runs `method` of a fresh handler on `args` parsed against `declared`, a command made for the
  // run: it may declare flags that the catalogue leaves out, so that branches no catalogue
  // command line reaches can run. `input` answers the prompts.
  template <class H>
  CommandOutcome RunMethod(platform::Result<void> (H::*method)(const platform::cli::Context&),
                           const platform::cli::Command& declared,
                           const std::vector<std::string>& args, std::string input = "") {
    CommandOutcome outcome;
    auto line = platform::cli::ParseCommandLine(declared, args);
    EXPECT_TRUE(line.ok()) << line.error().message;
    if (!line.ok()) return outcome;
    FakeUi ui(std::move(input));
    H handler(ui.ui(), *context);
    platform::Result<void> done = (handler.*method)(*line);
    outcome.code = done ? 0 : done.error().exit_code;
    outcome.out = ui.out();
    outcome.err = ui.err();
    return outcome;
  }

  // A command for RunMethod: the text flags `texts`, then the bool flags `bools`.
  static platform::cli::Command Declared(const std::vector<std::string>& texts,
                                         const std::vector<std::string>& bools = {"json"}) {
    platform::cli::Command command{.name = "declared"};
    for (const std::string& flag : texts) {
      command.flags.push_back(platform::cli::StringFlag(flag, ""));
    }
    for (const std::string& flag : bools) {
      command.flags.push_back(platform::cli::BoolFlag(flag, ""));
    }
    return command;
  }

  // Runs each case in turn and compares both streams and the exit code.
  void ExpectRuns(const std::vector<RunCase>& cases) {
    for (const RunCase& c : cases) {
      SCOPED_TRACE(c.name);
      CommandOutcome outcome = Run(c.args, c.input);
      EXPECT_EQ(outcome.out, c.want_out);
      EXPECT_EQ(outcome.err, c.want_err);
      EXPECT_EQ(outcome.code, c.want_code);
    }
  }

  // Command lines that each fail with `want_out` on standard output alone and send nothing.
  struct Refusal {
    std::vector<std::string> args;
    std::string want_out;
  };
  void ExpectRefusals(const std::vector<Refusal>& refusals) {
    const std::size_t before = server.Requests().size();
    for (const Refusal& refusal : refusals) {
      std::string line;
      for (const std::string& arg : refusal.args) line += arg + " ";
      SCOPED_TRACE(line);
      CommandOutcome outcome = Run(refusal.args);
      EXPECT_EQ(outcome.out, refusal.want_out);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.code, 1);
    }
    EXPECT_EQ(server.Requests().size(), before);
  }

  // The targets (path and query) of the requests received, in order.
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& r : server.Requests()) targets.push_back(r.method + " " + r.target);
    return targets;
  }

  // The bodies of the requests received, in order.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const RecordedRequest& r : server.Requests()) bodies.push_back(r.body);
    return bodies;
  }

  FakeServer server;

 private:
  ScopedEnv env_;
  ColorEnv colors_;
  ScopedLocale locale_;
  FixedClock clock_;

 protected:
  std::unique_ptr<FakeContext> context;
};

// The progress line's tail with the fake context's account and user.
inline const std::string kAsUser = " under account Test Account as user user@example.test...\n";

}  // namespace support
