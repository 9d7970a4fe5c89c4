/*
 * Checks that a setting is looked up under a NIMBREL_ name first and a CIRRANE_ name second, and
 * that version triples turn into text. Tests that read the environment first put the names they
 * use under a support::ScopedEnv, so values from the surrounding shell cannot decide a result.
 */
#include "sdk/cirrane/env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/os/environment.h"

#include "support/scoped_env.h"

namespace sdk::cirrane {
namespace {

TEST(Env, FirstNonEmptyNameWins) {
  struct Case {
    const char* name;
    const Env& env;
    std::map<std::string, std::optional<std::string>> vars;  // nullopt: unset
    std::string want;
  };
  // EnvConfigHome answers to a single name, so "/c" under CIRRANE_CONFIG_HOME is not picked up and
  // the result is empty.
  const Case cases[] = {
      {"empty current name falls through",
       EnvTrace,
       {{"NIMBREL_TRACE", ""}, {"CIRRANE_TRACE", "true"}},
       "true"},
      {"current name wins",
       EnvColor,
       {{"NIMBREL_COLOR", "false"}, {"CIRRANE_COLOR", "true"}},
       "false"},
      {"older name alone", EnvHome, {{"NIMBREL_HOME", std::nullopt}, {"CIRRANE_HOME", "/h"}}, "/h"},
      {"one name only",
       EnvConfigHome,
       {{"NIMBREL_CONFIG_HOME", std::nullopt}, {"CIRRANE_CONFIG_HOME", "/c"}},
       ""},
      {"all unset", EnvCLIName, {{"NIMBREL_CLI", std::nullopt}, {"CIRRANE_CLI", std::nullopt}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedEnv env(c.vars);
    EXPECT_EQ(c.env.Get(), c.want);
  }
}

TEST(Env, SetWritesEveryName) {
  // Both names start unset, so the "on" read back below can only come from Set.
  support::ScopedEnv saved(
      {{"NIMBREL_ANALYTICS", std::nullopt}, {"CIRRANE_ANALYTICS", std::nullopt}});
  ASSERT_TRUE(EnvAnalytics.Set("on"));
  EXPECT_EQ(platform::os::GetEnv("NIMBREL_ANALYTICS"), "on");
  EXPECT_EQ(platform::os::GetEnv("CIRRANE_ANALYTICS"), "on");
}

TEST(VersionType, String) {
  // Three zeros give empty text, while a single zero, as in 0.2.0, is printed.
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "");
  EXPECT_EQ((VersionType{0, 2, 0}).String(), "0.2.0");
  EXPECT_EQ((VersionType{1, 10, 3}).String(), "1.10.3");
  EXPECT_EQ((VersionType{-1, 0, 0}).String(), "-1.0.0");
  EXPECT_EQ(Version.String(), "0.2.0");
}

}  // namespace
}  // namespace sdk::cirrane
