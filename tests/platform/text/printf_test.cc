/*
 * Checks the formatter that fills percent verbs from typed arguments, and the two functions that
 * make text printable. Static assertions settle at compile time which types become an Arg. The
 * Sprintf results are computed while the table is built and compared afterwards, whereas Quote and
 * EscapeControls are called row by row inside the loop.
 */
#include "platform/text/printf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform::text {
namespace {

// Only the kinds the verbs know are arguments; nothing converts to bool behind the caller's back.
static_assert(!std::is_constructible_v<Arg, double>);
static_assert(!std::is_constructible_v<Arg, char>);
// A pointer turns into bool implicitly in C++, so an ordinary bool constructor would take it and
// print "true".
static_assert(!std::is_constructible_v<Arg, const int*>);
static_assert(!std::is_constructible_v<Arg, std::nullptr_t>);
// This type is usually an alias of unsigned char, yet it has to count as a number while char is
// refused.
static_assert(std::is_constructible_v<Arg, std::uint8_t>);

TEST(Sprintf, FormatsEachVerb) {
  // The message holds a percent sign to show that the text of an argument is not searched for
  // verbs.
  const Error error = MakeError("boom: 50%");
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  };
  // A directive that is not understood, or that finds no argument left, is copied as it stands and
  // uses up nothing: "%x %s" with "a" gives "%x a". A precision counts characters, not bytes, so
  // "%.8s" keeps eight Japanese characters, which are 24 bytes. The huge precision lies beyond the
  // signed 64-bit range and still means no cut. With %q the cut comes before the quoting, so the
  // quotes are not counted.
  const Case cases[] = {
      {"text", Sprintf("a %s b", "x"), "a x b"},
      {"std::string", Sprintf("%s", std::string("str")), "str"},
      {"string_view", Sprintf("%v", std::string_view("view")), "view"},
      {"integers", Sprintf("%d %v %d", 42, -7L, std::int64_t{-9000000000}), "42 -7 -9000000000"},
      {"unsigned", Sprintf("%d", std::numeric_limits<std::uint64_t>::max()),
       "18446744073709551615"},
      {"bool", Sprintf("%v/%t", true, false), "true/%t"},
      {"error", Sprintf("failed: %v", error), "failed: boom: 50%"},
      {"text through %d", Sprintf("%d", "abc"), "abc"},
      {"percent", Sprintf("100%% of %s", "it"), "100% of it"},
      {"percent without args", Sprintf("100%%"), "100%"},
      {"lone percent at end", Sprintf("100%"), "100%"},
      {"directive without args", Sprintf("id %s and %v"), "id %s and %v"},
      {"args run out", Sprintf("%s then %s then %.8s", "one"), "one then %s then %.8s"},
      {"unknown verb takes no arg", Sprintf("%x %s", "a"), "%x a"},
      {"flags are not verbs", Sprintf("%-5s|%5d|%+d", "a", 1, 2), "%-5s|%5d|%+d"},
      {"precision only on texts", Sprintf("%.3d %s", "a"), "%.3d a"},
      {"empty precision", Sprintf("%.s", "a"), "%.s"},
      {"extra args ignored", Sprintf("%s", "a", "b"), "a"},
      {"user text as an argument", Sprintf("%s", "%s %d %%"), "%s %d %%"},
      {"cut at characters", Sprintf("%.8s", "日本語のテキストです"), "日本語のテキスト"},
      {"cut of a short text", Sprintf("(%.8s-.)", "abc"), "(abc-.)"},
      {"cut uuid", Sprintf("%s(%.8s-.)", "vm", "0717-abcd-1234"), "vm(0717-abc-.)"},
      {"cut counts an invalid byte as one", Sprintf("%.2s", "\xff\xfe\xfd"), "\xff\xfe"},
      {"cut to zero", Sprintf("[%.0s]", "abc"), "[]"},
      {"huge cut", Sprintf("%.99999999999999999999s", "abc"), "abc"},
      {"%q", Sprintf("must be %q", "a\"b"), "must be \"a\\\"b\""},
      {"%q cut first", Sprintf("%.3q", "abcdef"), "\"abc\""},
      {"%q of an integer", Sprintf("%q", 5), "\"5\""},
      {"%T", Sprintf("%T %T %T %T %T", "s", 1, std::uint8_t{1}, true, error),
       "string int32 uint8 bool error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(Quote, EscapesLikeAStandardQuoter) {
  struct Case {
    const char* name;
    // A std::string can hold a NUL when its length is given. Literals are broken after a hex
    // escape if the next letter is itself a hex digit, since \x takes as many digits as follow.
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"plain", "abc def", "\"abc def\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"named controls", "\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {"other controls", std::string("\x01\x1f\x7f\0", 4), "\"\\x01\\x1f\\x7f\\x00\""},
      {"printable unicode", "héllo 日本 ✓ 😀", "\"héllo 日本 ✓ 😀\""},
      {"C1 control", "\xc2\x85", "\"\\u0085\""},
      {"no-break space",
       "a\xc2\xa0"
       "b",
       "\"a\\u00a0b\""},
      {"zero-width space", "\xe2\x80\x8b", "\"\\u200b\""},
      {"line separator", "\xe2\x80\xa8", "\"\\u2028\""},
      {"private use", "\xee\x80\x80", "\"\\ue000\""},
      {"supplementary private use", "\xf4\x8f\xbf\xbd", "\"\\U0010fffd\""},
      {"invalid bytes",
       "a\xff"
       "b\xe4\xb8",
       "\"a\\xffb\\xe4\\xb8\""},
      {"surrogate half", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Quote(c.in), c.want);
  }
}

TEST(EscapeControls, EscapesOnlyWhatCouldDriveATerminal) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  // Backslashes stay single, so the result is for reading and cannot be decoded back without
  // doubt. The last row holds U+2029, U+202F, U+2065 and U+206A, the code points just outside the
  // escaped ranges U+202A to U+202E and U+2066 to U+2069; widening a range by one breaks it.
  const Case cases[] = {
      {"plain text, quotes and backslashes stay", "a \"b\" \\c", "a \"b\" \\c"},
      {"an escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"named controls, the line feed too", "a\nb\tc\r\n", "a\\nb\\tc\\r\\n"},
      {"NUL and DEL", std::string("\0\x7f", 2), "\\x00\\x7f"},
      {"C1 control sequence introducer",
       "\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"printable and other non-printable unicode stay", "日本 \xc2\xa0 \xe2\x80\x8b",
       "日本 \xc2\xa0 \xe2\x80\x8b"},
      {"invalid bytes", "a\xff\x9b", "a\\xff\\x9b"},
      // Shown raw, it makes the name read "exe.png".
      {"a right-to-left override", "\xe2\x80\xaegnp.exe", "\\u202egnp.exe"},
      {"each bidirectional mark and isolate",
       "\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad"
       "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
       "\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u2066\\u2067\\u2068\\u2069"},
      {"their neighbours stay", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapeControls(c.in), c.want);
  }
}

TEST(EscapeControls, KeepsTheControlsItIsToldToKeep) {
  const std::string in = "GET / HTTP/1.1\r\nX: a\tb\x1b[2J\x07\n\xc2\x9b";
  // The second argument lists the controls that pass unchanged; the escape character, the bell and
  // U+009B are not in it and are still escaped. In the call below only the line feed is kept, so
  // the carriage return before it is escaped.
  EXPECT_EQ(EscapeControls(in, "\t\r\n"), "GET / HTTP/1.1\r\nX: a\tb\\x1b[2J\\a\n\\u009b");
  EXPECT_EQ(EscapeControls("a\nb\r\n", "\n"), "a\nb\\r\n");
}

}  // namespace
}  // namespace platform::text
