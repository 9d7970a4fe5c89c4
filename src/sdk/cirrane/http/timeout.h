// The overall time limit of the HTTP clients: the host file's HTTP timeout, replaced by the
// timeout variable when that holds a decimal integer.
#pragma once

#include <chrono>
#include <optional>

namespace sdk::cirrane::http {

// The first non-empty timeout variable (EnvHTTPTimeout) read as seconds: an optional sign and
// digits, within 32 bits; none for any other text.
std::optional<int> TimeoutFromEnvironment();

// `configured_seconds`, or the variable's value when it has one; 0 or less means no limit.
std::chrono::milliseconds HTTPTimeout(int configured_seconds);

}  // namespace sdk::cirrane::http
