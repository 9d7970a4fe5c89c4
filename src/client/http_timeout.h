// The time limit of an HTTP exchange: the host's configured seconds, unless the timeout variable
// holds a decimal integer. Depends on the environment alone, so that any HTTP client can use it.
#pragma once

#include <chrono>

namespace client {

// `configured_seconds` replaced by "NIMBREL_HTTP_TIMEOUT" (else "CIRRANE_HTTP_TIMEOUT") when
// that is an optional sign and digits within the 32-bit range; zero or less means no limit.
std::chrono::milliseconds getTimeout(int configured_seconds);

}  // namespace client
