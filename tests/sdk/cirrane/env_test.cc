#include "sdk/cirrane/env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace sdk::cirrane {
namespace {

// Sets the given variables (nullptr unsets) for one case and restores nothing: each case names
// every variable it depends on.
void SetAll(const std::map<const char*, const char*>& vars) {
  for (const auto& [name, value] : vars) {
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
}

TEST(Env, FirstNonEmptyNameWins) {
  struct Case {
    const char* name;
    const Env& env;
    std::map<const char*, const char*> vars;
    std::string want;
  };
  const Case cases[] = {
      {"empty current name falls through", EnvTrace,
       {{"NIMBREL_TRACE", ""}, {"CIRRANE_TRACE", "true"}}, "true"},
      {"current name wins", EnvColor,
       {{"NIMBREL_COLOR", "false"}, {"CIRRANE_COLOR", "true"}}, "false"},
      {"older name alone", EnvHome, {{"NIMBREL_HOME", nullptr}, {"CIRRANE_HOME", "/h"}}, "/h"},
      {"one name only", EnvConfigHome,
       {{"NIMBREL_CONFIG_HOME", nullptr}, {"CIRRANE_CONFIG_HOME", "/c"}}, ""},
      {"all unset", EnvCLIName, {{"NIMBREL_CLI", nullptr}, {"CIRRANE_CLI", nullptr}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAll(c.vars);
    EXPECT_EQ(c.env.Get(), c.want);
  }
}

TEST(Env, SetWritesEveryName) {
  ASSERT_TRUE(EnvAnalytics.Set("on"));
  EXPECT_STREQ(std::getenv("NIMBREL_ANALYTICS"), "on");
  EXPECT_STREQ(std::getenv("CIRRANE_ANALYTICS"), "on");
}

TEST(VersionType, String) {
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "");
  EXPECT_EQ((VersionType{0, 2, 0}).String(), "0.2.0");
  EXPECT_EQ((VersionType{1, 10, 3}).String(), "1.10.3");
  EXPECT_EQ((VersionType{-1, 0, 0}).String(), "-1.0.0");
  EXPECT_EQ(Version.String(), "0.2.0");
}

}  // namespace
}  // namespace sdk::cirrane
