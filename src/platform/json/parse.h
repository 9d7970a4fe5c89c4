// Reading JSON text. Strict grammar, with one leniency: every byte that is not part of valid
// UTF-8 is first replaced by U+FFFD, so that one stray byte in a file never makes it invalid.
// An error's place counts the text's own bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/value.h"
#include "platform/result.h"

namespace platform::json {

// Deeper nesting is refused: it would only come from hostile input.
inline constexpr int kMaxDepth = 512;

struct ParseOptions {
  // Nesting deeper than this is refused as a limit reached (ErrorKind::kLimit), not as invalid
  // text. Kept within what the recursive writing and freeing of a Value can afford.
  int max_depth = kMaxDepth;
  // Every object keeps its members in the order of the text (Value::member_order).
  bool member_order = false;
};

// The whole text must be one JSON value (blanks around it allowed). Errors never throw: text
// that is not JSON gives ErrorKind::kSyntax; a nesting or memory limit gives ErrorKind::kLimit.
Result<Value> Parse(std::string_view text, const ParseOptions& options = {});
// The first JSON value of `text` (blanks before it allowed); whatever follows it is not read.
Result<Value> ParseFirst(std::string_view text, const ParseOptions& options = {});

namespace detail {
// A number token read as `d` that is no 64-bit integer (a fraction, an exponent, or too many
// digits): it is written back as `text` wherever the double alone would write back another
// number, and keeps `text` for messages in any case.
Value FractionalNumber(double d, std::string text);
// "line L, column C" where the parser stands in `text` once it has read `read` bytes (the end of
// the text counts as one more), as it counts them: from 1, but a line feed read is column 0 of
// the next line.
std::string PlaceOf(std::string_view text, std::size_t read);
// The parser's message `what` of an error at `position` of `text`, without `token`, the text it
// stopped in: the input's own bytes, which may be a secret and have no bound in length. The
// other words stay. The place is the parser's own; where it gives none, or `own_place` says
// that it is of another text, the place is read from `position`.
std::string ParseErrorText(std::string_view text, std::size_t position, std::string_view token,
                           std::string_view what, bool own_place = false);
// The four hexadecimal digits at `at` in `s` (those of a unicode escape), or -1.
int HexValue(std::string_view s, std::size_t at);
// The parser over the whole of `text`, token by token, as Parse reads JSON that it must rewrite.
// Parse says why other text is no JSON in the same words, at a cost that no long token in it
// makes large; the place of an error here is of the text after invalid UTF-8 was replaced.
Result<Value> ParseWhole(std::string_view text, bool whole, const ParseOptions& options);
// Why `text` is no JSON as Parse says it, from the few bytes of the fault alone; none where the
// text is JSON or those bytes do not make the parser stop (Parse then reads the whole text).
std::optional<Error> ShortRefusal(std::string_view text, bool whole, const ParseOptions& options);
}  // namespace detail

// `text` with each byte that does not belong to a valid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

}  // namespace platform::json
