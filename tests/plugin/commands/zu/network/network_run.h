// What the network handler tests share beyond whole runs: runs of one handler method over a
// command line that declares names the catalogue leaves out, and the bodies sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cli/command.h"
#include "plugin/commands/zu/command_run.h"
#include "support/fake_ui.h"

namespace plugin::commands::zu::network {

class NetworkTest : public support::CommandTest {
 protected:
  // Runs `method` of a fresh handler on `args` parsed against `flags` (all text flags, with
  // "json" as a bool). The standard output is left in `out`.
  template <class H>
  platform::Result<void> RunDeclared(
      platform::Result<void> (H::*method)(const platform::cli::Context&),
      const std::vector<std::string>& flags, const std::vector<std::string>& args,
      std::string* out) {
    platform::cli::Command command{.name = "declared"};
    for (const std::string& flag : flags) {
      command.flags.push_back(platform::cli::StringFlag(flag, ""));
    }
    command.flags.push_back(platform::cli::BoolFlag("json", ""));
    auto line = platform::cli::ParseCommandLine(command, args);
    EXPECT_TRUE(line.ok());
    if (!line.ok()) return line.error();
    support::FakeUi ui;
    H handler(ui.ui(), *context);
    platform::Result<void> got = (handler.*method)(*line);
    *out = ui.out();
    return got;
  }

  // The bodies of the requests received, in order.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const support::RecordedRequest& r : server.Requests()) bodies.push_back(r.body);
    return bodies;
  }
};

}  // namespace plugin::commands::zu::network
