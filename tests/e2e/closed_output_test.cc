// A reader that goes away before the plug-in has written everything: the failed write is ignored
// and the run ends with its own exit code, not by a signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.h"

namespace {

TEST(ClosedOutput, TheRunKeepsItsExitCodeWhenNobodyReads) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"SendMetadata"}, 0},
      {{"images", "--help"}, 0},
      {{"instances", "--bogus"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    support::TempHome home;
    home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    // The child starts with the default action for SIGPIPE, even though this process ignores it.
    const support::RunResult ended =
        support::Run({.args = c.args, .env = home.env, .stdout_closed = true});
    EXPECT_EQ(ended.signal, 0) << "ended by signal " << ended.signal;
    EXPECT_EQ(ended.exit_code, c.code);
    EXPECT_EQ(ended.err, "");
  }
}

}  // namespace
