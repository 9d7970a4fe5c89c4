/*
 * Checks DisplayWidth and TrimSpace on UTF-8 text through tables of cases, among them bytes that
 * are not valid UTF-8. Such bytes are neither skipped nor trimmed: each takes one column and stays
 * in the text.
 */
#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::terminal {
namespace {

TEST(DisplayWidth, CountsColumnsByEastAsianWidth) {
  struct Case {
    const char* name;
    std::string text;
    int want;
  };
  // An e with the combining U+0301 is 1 + 0 columns, and the two bytes of a cut-off character are
  // 1 + 1. Literals are split before a "b" because a hex escape would take it as a digit.
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "alpha-1", 7},
      {"han is wide", "漢字", 4},
      {"kana is wide", "カタカナ", 8},
      {"hangul is wide", "한국", 4},
      {"full-width letter", "Ａ", 2},
      {"ambiguous counts one", "±§°", 3},
      {"accented latin", "é", 1},
      {"combining mark adds nothing", "e\xCC\x81", 1},
      {"controls add nothing",
       "a\x1b\x7f\xC2\x85"
       "b",
       2},
      {"format character adds nothing",
       "a\xE2\x80\x8B"
       "b",
       2},
      {"wide emoji", "\xF0\x9F\x98\x80", 2},
      {"unassigned adds nothing", "\xF0\xAF\xBF\xBF", 0},
      {"invalid bytes count one each",
       "a\xFF\xFE"
       "b",
       4},
      {"truncated sequence counts per byte", "\xE6\xBC", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayWidth(c.text), c.want);
  }
}

TEST(TrimSpace, RemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  // The third case has U+00A0 and U+3000 in front and U+3000 behind, so trimming has to go by
  // characters, not bytes.
  const Case cases[] = {
      {"ascii blanks and tabs", " \t y \r", "y"},
      {"keeps inner blanks", "  a b  ", "a b"},
      {"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80oui\xE3\x80\x80", "oui"},
      {"only blanks", " \n ", ""},
      {"keeps non-space multibyte ends", "été", "été"},
      {"keeps an invalid byte", "\xFF ", "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimSpace(c.text), c.want);
  }
}

}  // namespace
}  // namespace platform::terminal
