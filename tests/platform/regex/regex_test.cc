/*
 * Exercises Regex in both encodings: searching, replacing in place from an offset, the spare
 * capacity left after a replacement, and a pattern that does not compile. A Regex is built first
 * and reports a bad pattern through error(), which is empty when the pattern is usable.
 */
#include "platform/regex/regex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::regex {
namespace {

TEST(Regex, SearchReadsCharactersByEncoding) {
  struct Case {
    const char* name;
    const char* pattern;
    Encoding encoding;
    std::string text;
    bool want;
  };
  // The letter é is two bytes in UTF-8, so it is one character in one encoding and two in the
  // other. The literal is split after \xFF because the b would otherwise be read as one more hex
  // digit.
  const Case cases[] = {
      {"unanchored finds inside", "b+", Encoding::kUtf8, "abbc", true},
      {"anchors hold", "^b", Encoding::kUtf8, "abbc", false},
      {"one UTF-8 character", "^.$", Encoding::kUtf8, "é", true},
      {"two Latin-1 characters", "^..$", Encoding::kLatin1, "é", true},
      {"Latin-1 matches beside an invalid byte", "^a.b$", Encoding::kLatin1,
       "a\xFF"
       "b",
       true},
      {"no match", "z", Encoding::kLatin1, "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Regex regex(c.pattern, c.encoding);
    EXPECT_EQ(regex.error(), "");
    EXPECT_EQ(regex.Search(c.text), c.want);
  }
}

// Every match is replaced; from an offset, the text before it is context for anchors and stays.
TEST(Regex, ReplaceAllRewritesEveryMatch) {
  struct Case {
    const char* name;
    const char* pattern;
    Encoding encoding;
    std::string text;
    const char* rewrite;
    std::string want;
    std::size_t from = 0;
  };
  // For "x*" on "xab", the x becomes "-", the empty match right after it is skipped, and those
  // before b and at the end count, giving "-a-b-". An offset moves where matching starts, not
  // where the text starts: "^a" from 1 finds nothing, while "(?m)^a" from 3 matches after the line
  // feed.
  const Case cases[] = {
      {"matches across invalid UTF-8", "secret=[^&]*", Encoding::kLatin1,
       "a=1&secret=ab\xFF\xFE"
       "cd&b=2",
       "secret=X", "a=1&secret=X&b=2"},
      {"groups rewritten", "(\\w+)=(\\d+)", Encoding::kUtf8, "a=1, b=22", "\\2:\\1", "1:a, 22:b"},
      {"empty matches, none right after a match", "x*", Encoding::kUtf8, "xab", "-", "-a-b-"},
      {"empty matches step over a whole UTF-8 character", "x*", Encoding::kUtf8, "é", "-", "-é-"},
      {"no match leaves the text", "z+", Encoding::kUtf8, "abc", "-", "abc"},
      {"matches before the offset stay", "a", Encoding::kUtf8, "aaaa", "-", "aa--", 2},
      {"a line start at the offset is one after a line feed", "(?m)^a", Encoding::kUtf8, "aa\naa",
       "-", "aa\n-a", 3},
      {"the start of the text is not at the offset", "^a", Encoding::kUtf8, "aa", "-", "aa", 1},
      {"an offset past the end", "a", Encoding::kUtf8, "aa", "-", "aa", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Regex pattern(c.pattern, c.encoding);
    std::string text = c.text;
    pattern.ReplaceAll(text, c.rewrite, c.from);
    EXPECT_EQ(text, c.want);
  }
}

// The result is a new text: the room the caller had reserved past the old one stays, so that
// adding to it costs no copy of it.
TEST(Regex, ReplaceAllKeepsTheRoomLeftPastTheText) {
  const Regex pattern("b", Encoding::kLatin1);
  // The text grows from 100 to 300 characters, so a room of 1 is too small for the growth and a
  // room of 1000 could hold it; both must keep their spare capacity.
  for (const std::size_t room : {std::size_t{1}, std::size_t{1000}}) {
    SCOPED_TRACE(room);
    std::string text(100, 'b');
    text.reserve(text.size() + room);
    // Measured from the real capacity, since reserve may give more than was asked for.
    const std::size_t left = text.capacity() - text.size();
    pattern.ReplaceAll(text, "ccc");
    EXPECT_EQ(text, std::string(300, 'c'));
    EXPECT_GE(text.capacity() - text.size(), left);
  }
}

TEST(Regex, InvalidPatternMatchesNothingAndSaysWhy) {
  for (const Encoding encoding : {Encoding::kUtf8, Encoding::kLatin1}) {
    SCOPED_TRACE(encoding == Encoding::kUtf8 ? "utf-8" : "latin-1");
    const Regex regex("(a", encoding);
    EXPECT_NE(regex.error(), "");
    // The text equals the pattern, so a fallback to literal matching would be caught here.
    EXPECT_FALSE(regex.Search("(a"));
    std::string text = "(a";
    regex.ReplaceAll(text, "x");
    // With an invalid pattern, replacing leaves the text as it was.
    EXPECT_EQ(text, "(a");
  }
}

}  // namespace
}  // namespace platform::regex
