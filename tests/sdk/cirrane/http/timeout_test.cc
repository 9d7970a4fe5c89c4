/*
 * Checks how HTTPTimeout combines the configured seconds with an override from the environment,
 * setting or unsetting both variable names for each row.
 */
#include "sdk/cirrane/http/timeout.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace sdk::cirrane::http {
namespace {

TEST(HTTPTimeout, TheVariableReplacesTheConfiguredSecondsOnlyWhenItIsAnInteger) {
  struct Case {
    std::optional<std::string> nimbrel, cirrane;
    int configured;
    long want_seconds;
  };
  // The name is chosen before its value is parsed: "abc" beside an older "30" gives the configured
  // 60, whereas "" falls through to 30. Negative seconds become 0 from either source. 99999999999
  // does not fit an int, so 7 stands.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 60, 60},
      {std::nullopt, std::nullopt, 0, 0},
      {std::nullopt, std::nullopt, -3, 0},
      {"30", std::nullopt, 60, 30},
      {"+30", std::nullopt, 60, 30},
      {"0", std::nullopt, 60, 0},
      {"-5", std::nullopt, 60, 0},
      {"abc", "30", 60, 60},
      {" 30", std::nullopt, 60, 60},
      {"30 ", std::nullopt, 60, 60},
      {"+-1", std::nullopt, 60, 60},
      {"99999999999", std::nullopt, 7, 7},
      {"2147483647", std::nullopt, 7, 2147483647},
      {"", "30", 60, 30},
      {std::nullopt, "30", 60, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nimbrel.value_or("<unset>") + " / " + c.cirrane.value_or("<unset>"));
    support::ScopedEnv env{{"NIMBREL_HTTP_TIMEOUT", c.nimbrel},
                           {"CIRRANE_HTTP_TIMEOUT", c.cirrane}};
    EXPECT_EQ(HTTPTimeout(c.configured), std::chrono::seconds(c.want_seconds));
  }
}

}  // namespace
}  // namespace sdk::cirrane::http
