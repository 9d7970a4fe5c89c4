/*
 * Compares the JSON writer's output byte for byte with the expected text, for escaped strings,
 * compact and indented layout, numbers, and parsed values encoded again. Rows run in loops whose
 * trace names the row or the indent that failed. Each document gets a fresh writer, because str()
 * returns everything written to it.
 */
#include "platform/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json/parse.h"

namespace platform::json {
namespace {

// Starts from an empty string, since AppendQuoted adds to its argument; the result is the quoted
// form alone.
std::string Quoted(std::string_view s) {
  std::string out;
  AppendQuoted(out, s);
  return out;
}

TEST(JsonWriter, EscapesStrings) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short forms", "\n\r\t", R"("\n\r\t")"},
      {"other control characters", std::string("\x00\x01\b\f\x1f", 5),
       R"("\u0000\u0001\u0008\u000c\u001f")"},
      {"markup characters", "<a href='x'>&amp;</a>",
       R"("\u003ca href='x'\u003e\u0026amp;\u003c/a\u003e")"},
      {"line and paragraph separators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
      {"valid multibyte text stays raw", "\u00a0\u00e9\u20ac\U0001F600\u2027\u202e/",
       "\"\u00a0\u00e9\u20ac\U0001F600\u2027\u202e/\""},
      // U+009B opens a control sequence in some terminals, as ESC [ does.
      {"DEL and the C1 controls", "~\x7f\u0080\u0085\u009b2J\u009f",
       R"("~\u007f\u0080\u0085\u009b2J\u009f")"},
      {"stray byte",
       "a\xff"
       "b",
       R"("a\ufffdb")"},
      {"lone continuation byte", "\x80", R"("\ufffd")"},
      {"truncated sequence, one mark per byte", "\xe2\x82", R"("\ufffd\ufffd")"},
      {"overlong form", "\xc0\xaf", R"("\ufffd\ufffd")"},
      {"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"a valid sequence after a bad byte survives", "\xff\u00e9", "\"\\ufffd\u00e9\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Quoted(c.in), c.want);
  }
}

// One document with every kind of member, nested and empty containers.
void WriteSample(Writer& w) {
  w.BeginObject();
  w.Key("name");
  w.String("x");
  w.Key("list");
  w.BeginArray();
  w.Int(1);
  w.BeginObject();
  w.Key("ok");
  w.Bool(true);
  w.EndObject();
  // An empty array after other elements needs the comma before it, yet nothing between its own
  // brackets, even when indented.
  w.BeginArray();
  w.EndArray();
  w.EndArray();
  w.Key("empty");
  w.BeginObject();
  w.EndObject();
  w.Key("none");
  w.Null();
  w.EndObject();
}

TEST(JsonWriter, LaysOutCompactAndIndented) {
  {
    Writer w;
    WriteSample(w);
    EXPECT_EQ(w.str(), R"({"name":"x","list":[1,{"ok":true},[]],"empty":{},"none":null})");
  }
  // One tab per level, replaced by the indentation under test.
  const std::string layout =
      "{\n"
      "\t\"name\": \"x\",\n"
      "\t\"list\": [\n"
      "\t\t1,\n"
      "\t\t{\n"
      "\t\t\t\"ok\": true\n"
      "\t\t},\n"
      "\t\t[]\n"
      "\t],\n"
      "\t\"empty\": {},\n"
      "\t\"none\": null\n"
      "}";
  for (int indent : {2, 4}) {
    SCOPED_TRACE(indent);
    std::string want;
    // Tabs occur in the layout only as indentation, so swapping each is enough: the three before
    // "ok" become 6 spaces at indent 2 and 12 at indent 4.
    for (char c : layout) want += c == '\t' ? std::string(indent, ' ') : std::string(1, c);
    Writer w(indent);
    WriteSample(w);
    EXPECT_EQ(w.str(), want);
  }
}

TEST(JsonWriter, WritesTopLevelScalarsAndEmptyContainers) {
  for (int indent : {0, 4}) {
    SCOPED_TRACE(indent);
    Writer a(indent);
    a.BeginArray();
    a.EndArray();
    EXPECT_EQ(a.str(), "[]");
    Writer o(indent);
    o.BeginObject();
    o.EndObject();
    EXPECT_EQ(o.str(), "{}");
    Writer s(indent);
    s.String("<");
    EXPECT_EQ(s.str(), R"("\u003c")");
  }
}

TEST(JsonWriter, WritesNumbers) {
  struct Case {
    const char* name;
    double in;
    const char* want;
  };
  // The rows on either side of each switch fix the range of plain notation: 1e20 and 0.000001 are
  // written out, 1e21 and 1e-7 take an exponent. The sum 0.1 + 0.2 is not the double nearest 0.3,
  // so it needs 17 digits to read back unchanged.
  const Case cases[] = {
      {"fraction", 0.5, "0.5"},
      {"whole double", 3.0, "3"},
      {"negative zero", -0.0, "-0"},
      {"shortest round trip", 0.1 + 0.2, "0.30000000000000004"},
      {"largest plain", 1e20, "100000000000000000000"},
      {"first exponent form", 1e21, "1e+21"},
      {"negative large", -1.5e300, "-1.5e+300"},
      {"smallest plain", 0.000001, "0.000001"},
      {"small exponent loses its leading zero", 1e-7, "1e-7"},
      {"three-digit exponent", 5e-324, "5e-324"},
      {"largest double", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {"not a number", std::nan(""), "null"},
      {"infinity", std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Writer w;
    w.Double(c.in);
    EXPECT_EQ(w.str(), c.want);
  }
  // Integers must not pass through a double: the one nearest the uint64 maximum is 2^64, one too
  // high.
  Writer w;
  w.BeginArray();
  w.Int(std::numeric_limits<std::int64_t>::min());
  w.Int(std::numeric_limits<std::int64_t>::max());
  w.Uint(std::numeric_limits<std::uint64_t>::max());
  w.EndArray();
  EXPECT_EQ(w.str(), "[-9223372036854775808,9223372036854775807,18446744073709551615]");
}

TEST(JsonWriter, WritesParsedValuesWithKeysAscendingAndNumbersExact) {
  struct Case {
    const char* name;
    const char* in;
    const char* want;
  };
  // Byte order puts B (0x42) before _ (0x5f), a (0x61) and é (0xc3 first in UTF-8), while array
  // elements keep their places. 9007199254740993 is 2^53 + 1, which a double cannot hold.
  const Case cases[] = {
      {"keys in byte order at every level",
       R"({"b":{"z":1,"a":2},"a":[{"y":1,"x":2}],"B":3,"\u00e9":4,"_":5})",
       R"({"B":3,"_":5,"a":[{"x":2,"y":1}],"b":{"a":2,"z":1},"é":4})"},
      {"integers beyond 2^53 stay exact",
       "[9007199254740993,-9223372036854775808,18446744073709551615]",
       "[9007199254740993,-9223372036854775808,18446744073709551615]"},
      {"floats in shortest form", "[1.0,2.50,1e21,1E-7,-0.0]", "[1,2.5,1e+21,1e-7,-0]"},
      {"escapes come out in the writer's form", R"(["\/\u0041\u00e9<"])", R"(["/Aé\u003c"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Value> v = Parse(c.in);
    // Checked before *v is read, as a failed parse holds no value.
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(Encode(*v), c.want);
  }
}

}  // namespace
}  // namespace platform::json
