/*
 * Takes the limit in seconds from the caller or, if it parses, from the environment, then clamps
 * it at zero and returns milliseconds.
 */
#include "client/http_timeout.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/number.h"
#include "sdk/cirrane/env.h"

namespace client {

std::chrono::milliseconds getTimeout(int configured_seconds) {
  std::int64_t seconds = configured_seconds;
  const std::string value = sdk::cirrane::EnvHTTPTimeout.Get();
  if (std::optional<std::int32_t> from_env = platform::text::ParseNumber<std::int32_t>(value)) {
    seconds = *from_env;
  }
  if (seconds <= 0) return std::chrono::milliseconds(0);
  // The implicit conversion multiplies by 1000, so 30 becomes 30000 ms.
  return std::chrono::seconds(seconds);
}

}  // namespace client
