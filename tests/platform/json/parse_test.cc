/*
 * Feeds valid, broken and extreme JSON texts to Parse and ParseFirst and checks the value, the
 * error's words and its kind. Values are mostly compared by writing them back with Encode, so the
 * compact text stands for the tree. Refusals are checked against literal messages and also against
 * detail::ParseWhole, which serves as the reference, while detail::ShortRefusal must give the same
 * message as the public call. Two tests draw on the corpus directory: without it one is skipped
 * and the other goes on with the texts it builds itself. The tests share no state.
 */
#include "platform/json/parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/writer.h"
#include "support/run.h"

namespace platform::json {
namespace {

// The public conformance corpus: y_ must parse, n_ must be refused, i_ may go either way but
// must come back with a result.
TEST(JsonParse, FollowsTheConformanceCorpus) {
  const std::filesystem::path dir = std::filesystem::path(VELMORA_JSON_CORPUS_DIR) / "test_parsing";
  // Checked first because directory_iterator throws on a directory that is not there. GTEST_SKIP
  // also returns from the test, so nothing below runs.
  if (!std::filesystem::is_directory(dir)) {
    GTEST_SKIP() << "no conformance corpus at " << dir
                 << " (the CMake setting VELMORA_JSON_CORPUS_DIR names it)";
  }
  // One flag for each name group. Without them an empty or wrong directory would run the loop
  // without a single check and still pass.
  bool saw[3] = {false, false, false};
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    Result<Value> v = Parse(support::ReadFile(entry.path()));
    if (name.starts_with("y_")) {
      saw[0] = true;
      EXPECT_TRUE(v) << v.error().message;
    } else if (name.starts_with("n_")) {
      saw[1] = true;
      // ASSERT rather than EXPECT, since the next line reads the error, which a parsed value does
      // not have. The first n_ file accepted therefore ends the test.
      ASSERT_FALSE(v) << Encode(*v);
      EXPECT_TRUE(v.error().message.starts_with("json: ")) << v.error().message;
    } else if (name.starts_with("i_")) {
      // Nothing is asked of the result here; that Parse came back at all is the check.
      saw[2] = true;
    }
  }
  EXPECT_TRUE(saw[0] && saw[1] && saw[2]) << "the corpus lacks a group";
}

TEST(JsonParse, ReplacesInvalidUtf8BeforeParsing) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;  // compact form of the parsed value
  };
  // Replacement goes byte by byte here: the cut sequence E2 82 gives two U+FFFD and the encoded
  // surrogate ED A0 80 gives three, while a lone surrogate escape gives one. In the row with the
  // escaped backslash, the first backslash uses up the second, so "ud800" is plain letters and
  // must stay. Some literals are split because a hex escape in C++ takes in every hex digit that
  // follows, and "\xffb" would swallow the b.
  const Case cases[] = {
      {"stray byte in a string",
       "[\"a\xff"
       "b\"]",
       "[\"a\xEF\xBF\xBD"
       "b\"]"},
      {"truncated sequence in a key", "{\"k\xe2\x82\":1}", "{\"k\xEF\xBF\xBD\xEF\xBF\xBD\":1}"},
      {"encoded surrogate", "\"\xed\xa0\x80\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"valid text untouched", "\"\u00e9\U0001F600\"", "\"\u00e9\U0001F600\""},
      {"lone high surrogate escape", R"({"t":"a\ud800b"})",
       "{\"t\":\"a\xEF\xBF\xBD"
       "b\"}"},
      {"lone low surrogate escape", R"(["\uDC00"])", "[\"\xEF\xBF\xBD\"]"},
      {"high surrogate before another escape", R"(["\ud800\n"])", "[\"\xEF\xBF\xBD\\n\"]"},
      {"escaped backslash before u", R"(["\\ud800"])", R"(["\\ud800"])"},
      {"valid pair kept", R"(["\ud83d\ude00"])", "[\"\U0001F600\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Value> v = Parse(c.in);
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(Encode(*v), c.want);
  }
  // Outside a string the replacement is still no JSON.
  EXPECT_FALSE(Parse("[\xff]"));
}

TEST(JsonParse, ReportsErrorsAsValues) {
  struct Case {
    const char* name;
    std::string in;
    std::string want_prefix;
  };
  // Lines and columns count from 1. Text that ends too early is reported one past its last byte:
  // {"a":1e400 has ten bytes, so column 11. A wrong token of several bytes may be reported at its
  // end instead: in [1e400 1e400] the second number fills columns 8 to 12, and 12 is given.
  const Case cases[] = {
      {"empty text", "", "json: parse error at line 1, column 1"},
      {"trailing comma", "[1,]", "json: parse error at line 1, column 4"},
      {"second value", "{} {}", "json: parse error at line 1, column 4"},
      {"unclosed string on line two", "{\n\"a", "json: parse error at line 2, column 3"},
      {"comment", "[1] // no", "json: parse error"},
      {"nesting too deep", std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']'),
       "json: nesting deeper than 512 levels"},
      // Numbers beyond a double are taken up only where valid, and positions stay true.
      {"leading zero beyond a double", "[01e400]", "json: parse error"},
      {"no digit after the point, a long exponent", "[1.e-12345]", "json: parse error"},
      {"letter after a number beyond a double", "[1e400e]", "json: "},
      {"sign after a number beyond a double", "[1e400-1]", "json: "},
      {"two numbers beyond a double", "[1e400 1e400]", "json: parse error at line 1, column 12"},
      {"trailing comma after 1e400", "[1e400,]", "json: parse error at line 1, column 8"},
      {"unclosed after 1e400", "{\"a\":1e400", "json: parse error at line 1, column 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Value> v = Parse(c.in);
    ASSERT_FALSE(v);
    // Only the start is compared, so rows can leave out the place or the reason where these are
    // not the point.
    EXPECT_TRUE(v.error().message.starts_with(c.want_prefix)) << v.error().message;
  }
}

// An error says where the reading stopped and why, with the parser's other words, but never
// the bytes it stopped in: they may be a secret, and a string left open runs to the text's end.
TEST(JsonParse, AnErrorQuotesNoneOfTheText) {
  const std::string at = "json: parse error at line ";
  const std::string value = ": syntax error while parsing value - ";
  const std::string cut = value + "invalid string: missing closing quote";
  const std::string four_mib = std::string(4u << 20, 's');
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  // Columns count the bytes of the text as given, not of the text after replacement. On line three
  // of the two-byte letter row, the quote, C3 A9, s, FF and "ecret" make ten bytes, so the end is
  // column 11; counting the three bytes of U+FFFD for FF would give 13. In the 4 MiB row the
  // bracket and the quote take two columns, hence the size plus 3.
  const Case cases[] = {
      {"a string value cut short", R"({"a":"secret)", at + "1, column 13" + cut},
      {"a key cut short", R"({"secret)",
       at + "1, column 9: syntax error while parsing object key - invalid string: missing "
            "closing quote; expected string literal"},
      {"cut after an escape", R"({"a":"s\u0041ecret)", at + "1, column 19" + cut},
      {"cut on line three after a letter of two bytes and an invalid byte, each byte counted",
       "[\n1,\n\"\xC3\xA9s\xFF"
       "ecret",
       at + "3, column 11" + cut},
      {"a control character in a string", "[\"se\tcret\"]",
       at + "1, column 5" + value +
           "invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t"},
      {"a word that is no literal", "[1,2 secret]",
       at + "1, column 6: syntax error while parsing array - invalid literal; expected ']'"},
      {"a number too large, then a sign: the sign is what is wrong", "[\n 1e400-secret]",
       at + "2, column 8: syntax error while parsing array - invalid number; expected digit after "
            "'-'; expected ']'"},
      {"4 MiB left open", "[\"" + four_mib,
       at + "1, column " + std::to_string(four_mib.size() + 3) + cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wording must not depend on whether member order is kept, so each row is read with both
    // settings.
    for (const bool ordered : {false, true}) {
      Result<Value> v = Parse(c.in, {.member_order = ordered});
      ASSERT_FALSE(v);
      EXPECT_EQ(v.error().message, c.want);
      EXPECT_EQ(v.error().kind, ErrorKind::kSyntax);
    }
    // ParseFirst must use the same words. That can be asked of these rows because each one breaks
    // inside its first value, before the two calls could differ over what follows it.
    Result<Value> first = ParseFirst(c.in);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().message, c.want);
  }
}

// Whatever the fault and wherever it stands, Parse says what the parser reading every token
// says, though it gives the parser only the fault's few bytes: the same words, and the same
// place in the text's own bytes. Texts of the corpus and every fault in every place the parser
// can stand, after values it no longer sees and in long tokens whose middle it no longer reads.
TEST(JsonParse, SaysWhyTextIsNoJsonAsTheParserReadingEveryTokenDoes) {
  std::vector<std::string> texts;
  const std::filesystem::path dir = std::filesystem::path(VELMORA_JSON_CORPUS_DIR) / "test_parsing";
  // No skip here when the corpus is missing: the texts built below are enough to run the
  // comparison.
  if (std::filesystem::is_directory(dir)) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().filename().string().starts_with("n_")) {
        texts.push_back(support::ReadFile(entry.path()));
      }
    }
  }
  // A finished value with escapes, a surrogate pair, numbers, literals and an empty object. Put
  // before a fault, it shows that what was already read does not change the message.
  const std::string before = R"({"s":"a\"b\u00e9\ud83d\ude00","n":[-1.5e3,0,true,null],"o":{}})";
  // Each entry leaves the reader expecting something else: a first value, an element, a key, a
  // colon, a member's value, a comma or closing bracket, or the end of the text.
  const std::string places[] = {
      "",
      " \n ",
      "[",
      "[" + before + ",",
      "{",
      "{\"k\":1,",
      "{\"k\"",
      "{\"k\":",
      "[" + before,
      "{\"k\":" + before,
      before,
      "[[{\"a\":[",
      "\xEF\xBB\xBF[",
  };
  // 82 bytes with a two-byte letter in the middle, so that shortening the token at a careless
  // point would split the letter or shift the column.
  const std::string long_text = std::string(40, 'a') + "\xC3\xA9" + std::string(40, 'b');
  // Some entries are no fault by themselves; they are wrong only in certain places, as "}" is
  // after "[". The backslash runs are about parity: after 60 of them each is paired, so the
  // control byte itself is wrong, while after 29 the last one is unpaired and makes the control
  // byte a bad escape.
  const std::string faults[] = {
      "",
      "}",
      "]",
      ",",
      ":",
      "x",
      "tru",
      "nul}",
      "\xFF",
      "\xEF\xBB",
      "\"short\"",
      "\"" + long_text + "\"",
      "\"" + long_text,
      "\"" + long_text + "\x01\"",
      "\"ab\tc\"",
      "\"\\q\"",
      "\"" + long_text + "\\u12G4\"",
      "\"" + std::string(60, '\\') + "\x1f",
      "\"" + std::string(60, '\\') + "a\x1f",
      "\"" + std::string(30, '\\') + "\\\"\\\"\\\"" + std::string(29, '\\') + "\x01",
      "\"" + std::string(30, 'x') + "\\ud83d\\ude00" + std::string(10, 'y') + "\n",
      "\"" + long_text + "\xFF\xFE" + std::string(20, 'c') + "\t",
      "\"" + std::string(20, 'z') + "\\ud800" + std::string(12, 'z') + "\x02",
      "-",
      "-x",
      "1.",
      "1.e",
      "1e",
      "1e+",
      "01",
      std::string(100, '7') + ".x",
      "-" + std::string(50, '1') + "." + std::string(50, '2') + "e+" + std::string(50, '3') + "x",
      "123" + std::string(60, '0'),
      "[]",
      "{}",
  };
  // Each place is joined with each fault. Some joins are valid JSON, such as "" with "[]", and are
  // passed over below once the reference accepts them.
  for (const std::string& place : places) {
    for (const std::string& fault : faults) texts.push_back(place + fault);
  }
  const auto without_place = [](std::string message) {
    const std::size_t at = message.find(" at line ");
    const std::size_t colon = message.find(": ", at == message.npos ? 0 : at);
    if (at != message.npos && colon != message.npos) message.erase(at, colon - at);
    return message;
  };
  for (const std::string& text : texts) {
    // PrintToString makes control and invalid bytes readable in the trace, and the cut keeps long
    // texts from flooding it.
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 200)));
    // Invalid UTF-8 before the fault moves the place the whole parser gives, which counts the
    // replacement's bytes.
    const bool valid = ToValidUtf8(text) == text;
    // The first round covers Parse, the second ParseFirst. For the second the text is cut at its
    // first NUL, and substr keeps the whole text when find returns npos.
    for (const bool whole : {true, false}) {
      const std::string read = whole ? text : text.substr(0, text.find('\0'));
      if (whole && text.find('\0') != text.npos) continue;  // refused before any parsing
      // The reference reading. Its kind, and in the ordinary case its message, is what the public
      // call must match.
      const Result<Value> every = detail::ParseWhole(read, whole, {});
      if (every) continue;
      for (const bool ordered : {false, true}) {
        // ParseFirst is called without options, so a second round would only repeat the first.
        if (!whole && ordered) continue;
        const Result<Value> got = whole ? Parse(read, {.member_order = ordered}) : ParseFirst(read);
        ASSERT_FALSE(got);
        // Said from the fault's few bytes, not from a second reading of the whole text.
        const std::optional<Error> short_form = detail::ShortRefusal(read, whole, {});
        // Asserted before the message is read, since an empty optional must not be dereferenced.
        ASSERT_TRUE(short_form);
        EXPECT_EQ(short_form->message, got.error().message);
        EXPECT_EQ(got.error().kind, every.error().kind);
        if (every.error().message.ends_with(": number overflow")) {
          // The whole parser stops at a number too large only where a sign or letter follows
          // it: that is what is wrong with the text.
          EXPECT_NE(got.error().message.find("syntax error"), std::string::npos);
        } else if (valid) {
          EXPECT_EQ(got.error().message, every.error().message);
        } else {
          EXPECT_EQ(without_place(got.error().message), without_place(every.error().message));
        }
      }
    }
  }
}

TEST(JsonParse, KeepsNumbersExactAndTheLastOfRepeatedKeys) {
  // The two integers sit at the ends of their types: the first is the least int64, the second the
  // greatest uint64, which no int64 can hold. They are therefore read back through different types
  // below.
  Result<Value> v =
      Parse(R"({"i":-9223372036854775808,"u":18446744073709551615,"d":2.5,"k":1,"k":2})");
  ASSERT_TRUE(v) << v.error().message;
  ASSERT_NE(v->Find("i"), nullptr);
  EXPECT_EQ(*v->Find("i")->get_if<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(*v->Find("u")->get_if<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(*v->Find("d")->get_if<double>(), 2.5);
  EXPECT_EQ(*v->Find("k")->get_if<std::int64_t>(), 2);
}

// A number the double would change is written back as it was read; the others as their double.
TEST(JsonParse, WritesNumbersBackAsExactlyAsTheyWereRead) {
  const std::string digits400 = "1" + std::string(399, '0');
  const std::string zeros = std::string(30000, '0');
  struct Case {
    const char* name;
    std::string in;
    std::string want;  // compact form
  };
  // What counts is the number's value, not the size of its digits or exponent. A 1 with 30000
  // zeros and e-30000 is exactly 1, and the negative one beside it is exactly -1, so both are
  // written short. 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so its text is
  // kept. 7e308 is above the greatest double, about 1.8e308, and is kept too. 0.1 counts as
  // unchanged because its double is written as 0.1 again.
  const Case cases[] = {
      {"integer beyond 64 bits", "[123456789012345678901234567890,-98765432109876543210]",
       "[123456789012345678901234567890,-98765432109876543210]"},
      {"integer just beyond 64 bits", "18446744073709551616", "18446744073709551616"},
      {"beyond a double", "[1e400,-1E+400,2.5e99999999999999999999]",
       "[1e400,-1E+400,2.5e99999999999999999999]"},
      {"400 digits", "[" + digits400 + "]", "[" + digits400 + "]"},
      {"below a double", "[1e-400,-2.5E-999]", "[1e-400,-2.5E-999]"},
      {"a double with an exponent of five digits",
       "[1" + zeros + "e-30000,-0." + zeros + "1e+30001]", "[1,-1]"},
      {"more digits than a double holds", "[0.10000000000000000001,9007199254740993.0]",
       "[0.10000000000000000001,9007199254740993.0]"},
      {"same number in the double's form", "[30.0,1.5,1e3,1.50E+2,0.1]", "[30,1.5,1000,150,0.1]"},
      {"in strings and keys only text", R"({"1e400":["1e400",1e400]})",
       R"({"1e400":["1e400",1e400]})"},
      {"among other numbers and blanks",
       "{\"a\": [0e000, 1,\n 1e400 , 7e308, 2.5, 18446744073709551615, 8e308]}",
       "{\"a\":[0,1,1e400,7e308,2.5,18446744073709551615,8e308]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Value> v = Parse(c.in);
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(Encode(*v), c.want);
    EXPECT_EQ(Encode(*Parse(Encode(*v, 2))), c.want) << "the indented form reads back the same";
    // The same row with member order kept: how exactly numbers are held must not hang on that
    // option.
    Result<Value> parsed = Parse(c.in, {.member_order = true});
    ASSERT_TRUE(parsed) << "by the parser: " << parsed.error().message;
    EXPECT_EQ(Encode(*parsed), c.want) << "by the parser";
  }

  Result<Value> v = Parse("[1e400,-1e400,2e400,123456789012345678901234567890]");
  ASSERT_TRUE(v) << v.error().message;
  const Value::Array& a = *v->get_if<Value::Array>();
  // Asked for as a double, a number out of range gives infinity with its sign; its exact text
  // lives beside the double, not in it.
  EXPECT_EQ(*a[0].get_if<double>(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(*a[1].get_if<double>(), -std::numeric_limits<double>::infinity());
  EXPECT_NE(a[0], a[2]) << "two numbers beyond a double are told apart by their text";
  // The double is only the nearest one to the thirty digits, so the Value must not equal one made
  // from that double, or comparing would hide the lost digits.
  EXPECT_EQ(*a[3].get_if<double>(), 1.2345678901234568e29);
  EXPECT_TRUE(a[3].is_big_integer());
  EXPECT_NE(a[3], Value(1.2345678901234568e29));
  EXPECT_EQ(*Parse("2.5"), Value(2.5));
  // No text is kept when the double writes the number back unchanged; a null pointer says so.
  EXPECT_EQ(Parse("2.5")->number_text(), nullptr);
  EXPECT_EQ(Encode(Value(std::numeric_limits<double>::infinity())), "null")
      << "a computed infinity has no JSON form";
}

TEST(JsonParse, ObjectsCanKeepTheirMembersInTheOrderOfTheText) {
  // The key b comes twice, while B is a key of its own because letter case counts.
  Result<Value> v = Parse(R"({"b":1,"a":{"y":2,"x":3},"B":4,"b":[5]})", {.member_order = true});
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(*v, *Parse(R"({"a":{"x":3,"y":2},"B":4,"b":[5]})")) << "the values are as ever";
  const Value::MemberOrder* order = v->member_order();
  ASSERT_NE(order, nullptr);
  std::string keys;
  // Spells the order as one string: each key, and after '=' the earlier value where the same key
  // comes again later. The first b carries 1; the last b carries nothing, since its value [5] is
  // the one the object holds.
  for (const auto& m : order->members)
    keys += m.key + (m.earlier ? "=" + Encode(*m.earlier) : "") + " ";
  EXPECT_EQ(keys, "b=1 a B b ");
  ASSERT_NE(v->Find("a")->member_order(), nullptr);
  // A nested object keeps an order of its own, apart from that of the object around it.
  EXPECT_EQ(v->Find("a")->member_order()->members.size(), 2u);
  EXPECT_EQ(Parse(R"({"b":1})")->member_order(), nullptr) << "only when asked for";
}

// Valid text is read whole, whichever way in, however long the plain run after its last string
// and whatever that string ends in: no reading of where strings end may cut it short.
TEST(JsonParse, ReadsValidTextWholeHoweverLongItsTailAfterTheLastString) {
  constexpr std::size_t kOnes = 10'000;
  std::string tail;
  // Ten thousand times ",1" and the bracket make a tail of 20001 bytes with no quote in it.
  for (std::size_t i = 0; i < kOnes; ++i) tail += ",1";
  tail += "]";
  struct Case {
    std::string last;  // the text's last string
    std::string text;  // what it reads as
  };
  const Case cases[] = {
      {R"("s")", "s"},       {R"("a\"")", "a\""},          {R"("a\\")", "a\\"},
      {R"("\u0022")", "\""}, {"\"\xC3\xA9\"", "\xC3\xA9"}, {"\"x\xFF\"", "x\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    const std::string text = "[" + c.last + tail;
    // A failed ASSERT in the lambda leaves only the lambda, so the remaining ways of reading are
    // still tried.
    const auto expect_whole = [&](const Result<Value>& v) {
      ASSERT_TRUE(v) << v.error().message;
      const Value::Array* array = v->get_if<Value::Array>();
      ASSERT_NE(array, nullptr);
      // The string and the ones after it. A text cut short but closed neatly would still parse,
      // and only the count would show it.
      ASSERT_EQ(array->size(), kOnes + 1);
      EXPECT_EQ(array->front(), Value(c.text));
      EXPECT_EQ(array->back(), *Parse("1"));
    };
    for (const bool ordered : {false, true}) expect_whole(Parse(text, {.member_order = ordered}));
    // The extra word would make Parse refuse the text; ParseFirst must stop after the array's
    // closing bracket and still return the whole array.
    expect_whole(ParseFirst(text + " trailing"));
  }
}

TEST(JsonParse, TellsALimitReachedFromTextThatIsNoJson) {
  // The limit itself is allowed: with max_depth 10, eleven brackets are refused and ten are read.
  // The kind lets a caller tell valid but too deep text from broken text without comparing
  // messages.
  Result<Value> deep = Parse(std::string(11, '[') + std::string(11, ']'), {.max_depth = 10});
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().message, "json: nesting deeper than 10 levels");
  EXPECT_EQ(deep.error().kind, ErrorKind::kLimit);
  EXPECT_TRUE(Parse(std::string(10, '[') + std::string(10, ']'), {.max_depth = 10}));
  // The last text is built with its length, because a plain C string would end at the NUL inside
  // it.
  for (const std::string& text : {std::string(), std::string("{"), std::string("[1,]"),
                                  std::string("nul"), std::string("\"\0\"", 3)}) {
    SCOPED_TRACE(text);
    Result<Value> bad = Parse(text);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, ErrorKind::kSyntax);
  }
}

TEST(JsonParse, AcceptsNestingUpToTheLimit) {
  // Exactly kMaxDepth brackets, one fewer than the row refused above as too deep. Encode must
  // manage the same depth to write the text back.
  const std::string text = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  Result<Value> v = Parse(text);
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(Encode(*v), text);
}

TEST(ParseFirst, ReadsOnlyTheFirstValue) {
  struct Case {
    std::string text;
    std::string want;  // the value written back; "" when the text holds no whole first value
  };
  // A NUL right after the value ends the reading without harm, just as other trailing text does.
  // Text that stops inside its first value gives an error, not a partial value.
  const Case cases[] = {
      {R"( {"a":1} {"b":2})", R"({"a":1})"},
      {R"([1,2]trailing garbage)", "[1,2]"},
      {std::string("\"x\"\0rest", 8), R"("x")"},
      {R"({"a":)", ""},
      {"", ""},
      {std::string("{\"a\0\":1}", 9), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Value> v = ParseFirst(c.text);
    // The empty string can mark failure because no JSON value is written as empty text.
    if (c.want.empty()) {
      EXPECT_FALSE(v);
    } else {
      ASSERT_TRUE(v) << v.error().message;
      EXPECT_EQ(Encode(*v), c.want);
    }
  }
}

}  // namespace
}  // namespace platform::json
