/*
 * Checks the decoder that reads one code point at a byte offset. Anything that is not well-formed
 * UTF-8 gives kInvalid with length 1, so a caller that advances by the length tries again at the
 * very next byte and loses no good character behind a broken start.
 */
#include "platform/unicode/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::unicode {
namespace {

TEST(DecodeAt, ReadsOneCodePointOrOneInvalidByte) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::int32_t want_code_point;
    std::size_t want_length;
  };
  // For c3 a9 the payload bits are 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. A NUL is an ordinary
  // code point of length 1, not an end mark. Overlong forms and surrogates have the right bit
  // pattern and are refused for their value.
  const Case cases[] = {
      {"ascii", "a", 0, 'a', 1},
      {"nul", std::string(1, '\0'), 0, 0, 1},
      {"two bytes", "\xC3\xA9", 0, 0xE9, 2},
      {"three bytes", "\xE6\xBC\xA2", 0, 0x6F22, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0, 0x1F600, 4},
      {"highest code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
      {"at an offset", "ab\xC3\xA9", 2, 0xE9, 2},
      {"stray continuation byte",
       "\x80"
       "a",
       0, kInvalid, 1},
      {"byte that starts nothing", "\xFF", 0, kInvalid, 1},
      {"lead byte above four bytes", "\xF5\x80\x80\x80", 0, kInvalid, 1},
      {"overlong two bytes", "\xC0\x80", 0, kInvalid, 1},
      {"overlong three bytes", "\xE0\x80\x80", 0, kInvalid, 1},
      {"overlong four bytes", "\xF0\x80\x80\x80", 0, kInvalid, 1},
      {"surrogate", "\xED\xA0\x80", 0, kInvalid, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, kInvalid, 1},
      {"truncated at the end", "\xE6\xBC", 0, kInvalid, 1},
      {"broken by an ascii byte",
       "\xE6"
       "a\xA2",
       0, kInvalid, 1},
      {"the rest of a truncated sequence", "\xE6\xBC", 1, kInvalid, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = DecodeAt(c.text, c.at);
    EXPECT_EQ(d.code_point, c.want_code_point);
    EXPECT_EQ(d.length, c.want_length);
    EXPECT_EQ(d.valid(), c.want_code_point != kInvalid);
  }
}

}  // namespace
}  // namespace platform::unicode
