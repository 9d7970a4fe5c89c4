// A command line that parses reaches the checks that precede every command, then the command's
// own action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/windows_program.h"
#include "support/run.h"

namespace {

// Gives the home a host file with these login token, cloud type and region.
void Target(support::TempHome& home, const std::string& token, const std::string& cloud_type,
            const std::string& region) {
  home.env["NIMBREL_CLI"] = "nimbrel";
  home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(home.path() / "cfg");
  support::WriteFile(home.path() / "cfg" / "config.json",
                     "{\"IAMToken\": \"" + token + "\", \"CloudType\": \"" + cloud_type +
                         "\", \"Region\": \"" + region + "\"}");
}

void LogIn(support::TempHome& home) { Target(home, "Bearer t", "public", "us-south"); }

TEST(Commands, ParsedCommandLinesReachTheirOwnCommand) {
  struct Case {
    std::vector<std::string> args;
    std::string want_out;
  };
  // Each reaches its handler, whose argument check fails before any request.
  const Case cases[] = {
      {{"instance-delete", "-f"}, "FAILED\ninstance id is required\n\n"},
      {{"instance-actions", "--json", "i1", "i2"}, "FAILED\ninstance id is required\n\n"},
      {{"instance-update", "I", "J", "--bandwidth", "-5", "--name=n"},
       "FAILED\ninstance id is required.\n\n"},
      {{"instance-create", "k", "--", "--json"},
       "FAILED\nMissing required parameters. Please check help.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    support::TempHome home;
    LogIn(home);
    auto r = home.Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST(Commands, AFailureSpeaksTheChosenLocale) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "LANG is no Windows program's locale: Windows' own settings are, under the "
                    "locale detection's rows";
  support::TempHome home;
  LogIn(home);
  home.env["LANG"] = "de_DE.UTF-8";
  auto r = home.Run({"instance"});
  EXPECT_EQ(r.out, "FEHLGESCHLAGEN\nInstanz-ID ist erforderlich\n\n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Commands, EachFailedCheckSaysFailedAndItsMessageOnStandardOutput) {
  struct Case {
    const char* name;
    std::string token, cloud_type, region;
    const char* colors;
    std::string want_out;
  };
  const Case cases[] = {
      {"not logged in, not public, no region: only the login", "", "dedicated", "", "false",
       "FAILED\nNot logged in. Use 'nimbrel login' to log in.\n\n"},
      {"coloured", "", "public", "r1", "true",
       "\x1b[31;1mFAILED\x1b[0m\nNot logged in. Use '\x1b[33;1mnimbrel login\x1b[0m' to log "
       "in.\n\n"},
      {"cloud type Public", "Bearer t", "Public", "r1", "false",
       "FAILED\nThe operation is only supported in Orvane public cloud.\n\n"},
      {"no region", "Bearer t", "public", "", "false", "FAILED\nNo region targeted.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    Target(home, c.token, c.cloud_type, c.region);
    home.env["NIMBREL_COLOR"] = c.colors;
    auto r = home.Run({"instances", "--json"});
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST(Commands, HelpAndUsageErrorsRunNoChecks) {
  support::TempHome home;
  Target(home, "", "", "");  // every check would fail
  auto help = home.Run({"images", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("NAME:\nimages - ")) << help.out;
  auto usage = home.Run({"instances", "--bogus"});
  EXPECT_EQ(usage.exit_code, 1);
  EXPECT_TRUE(usage.out.starts_with("Incorrect Usage.\n\nNAME:\ninstances - ")) << usage.out;
  for (const auto* r : {&help, &usage}) {
    EXPECT_EQ(r->out.find("FAILED"), std::string::npos);
    EXPECT_EQ(r->err, "");
  }
}

}  // namespace
