/*
 * Runs getTimeout over a table of two environment variables and a configured number of seconds,
 * setting the variables anew for each row. A limit of zero or less comes out as 0.
 */
#include "client/http_timeout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace {

TEST(GetTimeout, TheVariableReplacesTheConfigurationOnlyWhenItIsAnInteger) {
  struct Case {
    std::optional<std::string> nimbrel;
    std::optional<std::string> cirrane;
    int configured;
    int want_seconds;  // 0: no limit
  };
  // An empty first variable gives way to the second, but a malformed one does not: "x" with "7"
  // yields the configured 30. Spaces, a double sign and a number too large for an int also count
  // as malformed.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 30, 30},
      {std::nullopt, std::nullopt, 0, 0},
      {std::nullopt, std::nullopt, -4, 0},
      {"1", std::nullopt, 30, 1},
      {"+1", std::nullopt, 30, 1},
      {"0", std::nullopt, 30, 0},
      {"-5", std::nullopt, 30, 0},
      {"abc", std::nullopt, 30, 30},
      {" 1", std::nullopt, 30, 30},
      {"1 ", std::nullopt, 30, 30},
      {"+-1", std::nullopt, 30, 30},
      {"99999999999", std::nullopt, 30, 30},
      {"2147483647", std::nullopt, 30, 2147483647},
      {"", "7", 30, 7},
      {std::nullopt, "7", 30, 7},
      {"x", "7", 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nimbrel.value_or("(unset)") + " / " + c.cirrane.value_or("(unset)") + " / " +
                 std::to_string(c.configured));
    support::ScopedEnv env{{"NIMBREL_HTTP_TIMEOUT", c.nimbrel},
                           {"CIRRANE_HTTP_TIMEOUT", c.cirrane}};
    EXPECT_EQ(client::getTimeout(c.configured), std::chrono::seconds(c.want_seconds));
  }
}

}  // namespace
