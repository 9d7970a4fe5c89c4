/*
 * Checks encoding and decoding in the standard and URL-safe alphabets, and the byte position at
 * which a refused text is reported.
 */
#include "platform/base64/base64.h"

#include <gtest/gtest.h>

namespace platform::base64 {
namespace {

TEST(Base64, RoundTripsInBothAlphabets) {
  // The last text has an explicit length because it contains a zero byte, which would otherwise
  // end it.
  const std::string bytes[] = {"", "a", "ab", "abc", "abcd", std::string("\xfb\xff\x00\x3e", 4)};
  for (const std::string& b : bytes) {
    SCOPED_TRACE(b);
    for (Alphabet alphabet : {Alphabet::kStandard, Alphabet::kUrlSafe}) {
      auto decoded = Decode(Encode(b, alphabet), alphabet);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(*decoded, b);
    }
  }
  // The bits of fb ff split into 62, 63 and 60; the first two are the digits in which the
  // alphabets differ.
  EXPECT_EQ(Encode("\xfb\xff", Alphabet::kStandard), "+/8=");
  EXPECT_EQ(Encode("\xfb\xff", Alphabet::kUrlSafe), "-_8=");
}

TEST(Base64, DecodeRules) {
  struct Case {
    const char* text;
    Alphabet alphabet;
    std::string want;  // "error: ..." for a refusal
    LineBreaks line_breaks = LineBreaks::kSkipped;
  };
  // A final group that is cut short is reported at its first byte: 0 for YWI, 4 for YWJjZ. In YR==
  // the R is 17, binary 010001; its upper two bits finish the a and the other four are dropped.
  const Case cases[] = {
      {"YWI=", Alphabet::kStandard, "ab"},
      {"YR==", Alphabet::kStandard, "a"},  // trailing bits need not be zero
      {"YW\r\nI=", Alphabet::kStandard, "ab"},
      {"YW\nI", Alphabet::kStandard, "error: illegal base64 data at input byte 2",
       LineBreaks::kRefused},
      {"-_-_", Alphabet::kStandard, "error: illegal base64 data at input byte 0"},
      {"-_-_", Alphabet::kUrlSafe, "\xfb\xff\xbf"},
      {"YW=I", Alphabet::kStandard, "error: illegal base64 data at input byte 2"},
      {"YWI", Alphabet::kStandard, "error: illegal base64 data at input byte 0"},
      {"YWJjZ", Alphabet::kStandard, "error: illegal base64 data at input byte 4"},
      {"Y===", Alphabet::kStandard, "error: illegal base64 data at input byte 1"},
      {"YQ==YQ==", Alphabet::kStandard, "error: illegal base64 data at input byte 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto decoded = Decode(c.text, c.alphabet, c.line_breaks);
    EXPECT_EQ(decoded ? *decoded : "error: " + decoded.error().message, c.want);
  }
}

}  // namespace
}  // namespace platform::base64
