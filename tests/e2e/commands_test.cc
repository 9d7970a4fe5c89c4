// A command line that parses reaches the command's action, which must not pretend success while
// the command is not bound to its work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.h"

namespace {

TEST(Commands, ParsedCommandLinesReachTheirOwnCommandAndFail) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
  };
  const Case cases[] = {
      {{"images"}, "images"},
      {{"instance-delete", "X", "-f"}, "instance-delete"},
      {{"zones", "--json", "r1"}, "zones"},
      {{"instance-update", "I", "--bandwidth", "-5", "--name=n"}, "instance-update"},
      {{"key-create", "k", "--", "--json"}, "key-create"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    home.env["NIMBREL_CLI"] = "nimbrel";
    home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    auto r = home.Run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "The command '" + c.name + "' is not available yet.\n");
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST(Commands, TheStandInMessageSpeaksTheChosenLocale) {
  support::TempHome home;
  home.env["LANG"] = "de_DE.UTF-8";
  home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
  auto r = home.Run({"images"});
  EXPECT_EQ(r.err, "Der Befehl 'images' ist noch nicht verfügbar.\n");
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
