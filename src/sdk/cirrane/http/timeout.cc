/*
 * Picks the HTTP time limit, preferring the environment variable over the configured seconds.
 */
#include "sdk/cirrane/http/timeout.h"

#include <cstdint>

#include "platform/text/number.h"
#include "sdk/cirrane/env.h"

namespace sdk::cirrane::http {

std::optional<int> TimeoutFromEnvironment() {
  return platform::text::ParseNumber<std::int32_t>(EnvHTTPTimeout.Get());
}

std::chrono::milliseconds HTTPTimeout(int configured_seconds) {
  // A parsed value wins even when it is 0 or negative: "-5" over a configured 30 gives 0, which
  // means no limit.
  const int seconds = TimeoutFromEnvironment().value_or(configured_seconds);
  return std::chrono::seconds(seconds > 0 ? seconds : 0);
}

}  // namespace sdk::cirrane::http
