// Reading JSON text. Strict grammar, with one leniency: every byte that is not part of valid
// UTF-8 is first replaced by U+FFFD, so that one stray byte in a file never makes it invalid.
#pragma once

#include <string>
#include <string_view>

#include "platform/json/value.h"
#include "platform/result.h"

namespace platform::json {

// Deeper nesting is refused: it would only come from hostile input.
inline constexpr int kMaxDepth = 512;

// The whole text must be one JSON value (blanks around it allowed). Errors never throw.
Result<Value> Parse(std::string_view text);
// The first JSON value of `text` (blanks before it allowed); whatever follows it is not read.
Result<Value> ParseFirst(std::string_view text);

// `text` with each byte that does not belong to a valid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

}  // namespace platform::json
