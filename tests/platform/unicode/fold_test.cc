/*
 * Checks comparison without regard to case, and lowering, on UTF-8 text that may hold invalid
 * bytes. Both work by code point, and an invalid byte stands only for itself.
 */
#include "platform/unicode/fold.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::unicode {
namespace {

TEST(EqualFold, ComparesUnderSimpleFoldingAndInvalidBytesAsThemselves) {
  struct Case {
    const char* name;
    std::string a, b;
    bool want;
  };
  const Case cases[] = {
      {"ascii case", "Count", "cOUNT", true},
      {"kelvin sign",
       "\xE2\x84\xAA"
       "elvin",
       "kelvin", true},
      {"long s", "\xC5\xBF", "S", true},
      {"dotless i against i", "\xC4\xB1", "i", false},
      {"dotless i against I", "\xC4\xB1", "I", false},
      {"dotted I against i", "\xC4\xB0", "i", false},
      {"dotted I against I", "\xC4\xB0", "I", false},
      {"dotted I against dotless i", "\xC4\xB0", "\xC4\xB1", false},
      {"capital sharp s against sharp s", "\xE1\xBA\x9E", "\xC3\x9F", true},
      {"sharp s against ss", "\xC3\x9F", "ss", false},
      {"final sigma against capital sigma", "\xCF\x82", "\xCE\xA3", true},
      {"final sigma against sigma", "\xCF\x82", "\xCF\x83", true},
      {"titlecase dz against capital DZ", "\xC7\x85", "\xC7\x84", true},
      {"different letters", "a", "b", false},
      {"prefix only", "ab", "abc", false},
      {"same invalid byte", "a\xFF", "A\xFF", true},
      {"different invalid bytes", "\xFF", "\xFE", false},
      {"invalid byte against a letter", "\xC3", "\xC3\xA9", false},
      {"invalid byte against its letter's lead",
       "\xC3"
       "a",
       "\xC3\xA1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EqualFold(c.a, c.b), c.want);
    // Equality must not depend on the order; with "ab" and "abc" this also catches a loop that
    // stops at the end of its first text.
    EXPECT_EQ(EqualFold(c.b, c.a), c.want);
  }
}

TEST(ToLower, MapsEachCodePointAndKeepsInvalidBytes) {
  // The Kelvin sign shrinks from three bytes to the single byte "k", so the result can be shorter
  // than the input.
  EXPECT_EQ(ToLower("\xC3\x89T\xC3\x89 \xFF\xE2\x84\xAA"), "\xC3\xA9t\xC3\xA9 \xFFk");
}

}  // namespace
}  // namespace platform::unicode
