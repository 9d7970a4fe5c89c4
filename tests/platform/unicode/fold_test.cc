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
    EXPECT_EQ(EqualFold(c.b, c.a), c.want);
  }
}

TEST(ToLower, MapsEachCodePointAndKeepsInvalidBytes) {
  EXPECT_EQ(ToLower("\xC3\x89T\xC3\x89 \xFF\xE2\x84\xAA"), "\xC3\xA9t\xC3\xA9 \xFFk");
}

}  // namespace
}  // namespace platform::unicode
