// Where a run's trace goes: the trace variables first, the host's setting when they are empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;

TEST(TraceSetting, VariableWinsOverTheHostsSetting) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;  // "@" stands for the home folder
    bool want_env_log;
    bool want_config_log;
  };
  const Case cases[] = {
      {"variable names a file", {{"NIMBREL_TRACE", "@/env.log"}}, true, false},
      {"older variable", {{"NIMBREL_TRACE", ""}, {"CIRRANE_TRACE", "@/env.log"}}, true, false},
      {"variable says false", {{"NIMBREL_TRACE", "false"}}, false, false},
      {"no variable", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    const std::string h = home.path().string();
    support::WriteFile(home.path() / ".nimbrel/config.json", R"({"Trace":")" + h + R"(/cfg.log"})");
    for (auto [key, value] : c.env) {
      if (!value.empty() && value[0] == '@') value = h + value.substr(1);
      home.env[key] = value;
    }
    auto r = home.Run({"images", "--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
    EXPECT_EQ(fs::exists(home.path() / "env.log"), c.want_env_log);
    EXPECT_EQ(fs::exists(home.path() / "cfg.log"), c.want_config_log);
    for (const char* log : {"env.log", "cfg.log"}) {
      if (fs::exists(home.path() / log)) {
        EXPECT_EQ(support::Mode(home.path() / log), 0600u);
      }
    }
  }
}

TEST(TraceSetting, AFileThatCannotBeMadeIsReportedAndTheCommandStillRuns) {
  support::TempHome home;
  const std::string path = (home.path() / "missing/t.log").string();
  home.env["NIMBREL_TRACE"] = path;
  auto r = home.Run({"images", "--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind("An error occurred when creating log file '" + path + "':\n", 0), 0u)
      << r.err;
}

}  // namespace
