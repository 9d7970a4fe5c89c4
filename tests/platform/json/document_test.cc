// The document walk must give what the parser's tree gives, value for value and error for error:
// every case is read both ways and compared.
#include "platform/json/document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.h"

namespace walk {

struct Ref {
  std::string Href;
  std::optional<std::string> Name;
};

struct Item {
  Ref Base;
  platform::json::Value Any;
  std::int32_t Count = 0;
  double Ratio = 0;
  std::optional<std::vector<std::optional<Ref>>> Refs;
  std::optional<Ref> Target;
  std::optional<std::vector<std::string>> Tags;
  std::uint8_t Small = 0;
  bool Flag = false;
};

// Two keys equal but for letter case, which a member in a third case may fill both of.
struct Twins {
  std::string Lower;
  std::string Upper;
};

}  // namespace walk

namespace platform::json {

template <>
struct RecordTraits<walk::Ref> {
  static constexpr auto kFields = std::tuple{
      Field("href", &walk::Ref::Href),
      Field("name", &walk::Ref::Name),
  };
};

template <>
struct RecordTraits<walk::Item> {
  static constexpr auto kFields = std::tuple{
      Field("base", &walk::Item::Base),   Field("any", &walk::Item::Any),
      Field("count", &walk::Item::Count), Field("ratio", &walk::Item::Ratio),
      Field("refs", &walk::Item::Refs),   Field("target", &walk::Item::Target),
      Field("tags", &walk::Item::Tags),   Field("small", &walk::Item::Small),
      Field("flag", &walk::Item::Flag),
  };
};

template <>
struct RecordTraits<walk::Twins> {
  static constexpr auto kFields = std::tuple{
      Field("key", &walk::Twins::Lower),
      Field("KEY", &walk::Twins::Upper),
  };
};

namespace {

// The parser's own tree, read as configuration files are (the order kept aside).
Result<Value> TreeOf(std::string_view text) { return Parse(text, {.member_order = true}); }

// The same tree without the member order, as an API answer is read.
Value WithoutOrder(const Value& v) {
  if (const Value::Array* array = v.get_if<Value::Array>()) {
    Value::Array out;
    for (const Value& entry : *array) out.push_back(WithoutOrder(entry));
    return out;
  }
  if (const Value::Object* object = v.get_if<Value::Object>()) {
    Value::Object out;
    for (const auto& [key, member] : *object) out.emplace(key, WithoutOrder(member));
    return out;
  }
  return v;
}

std::string Outcome(const Result<Value>& v) {
  if (!v)
    return "error " + std::to_string(static_cast<int>(v.error().kind)) + ": " + v.error().message;
  return Encode(*v);
}

TEST(JsonDocument, ReadsWhatTheParserReads) {
  const std::string deep_ok = std::string(512, '[') + std::string(512, ']');
  const std::string too_deep = std::string(513, '[') + std::string(513, ']');
  const std::string cases[] = {
      // Scalars and blanks.
      "null", " true ", "\tfalse\r\n", "0", "-0", "12", "-12", "1.5", "-1.25e-3", "1E5", "1e+2",
      "1.0", "0.1", "0.10000000000000001", "1e400", "-1e400", "1e-400", "9223372036854775807",
      "9223372036854775808", "-9223372036854775808", "-9223372036854775809", "18446744073709551615",
      "18446744073709551616", "123456789012345678901234567890",
      "[1e308, 2e308, 1.7976931348623157e308]",
      // Strings: escapes, surrogates, invalid bytes.
      R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\u4e2d\uD83D\uDE00")", R"("\uD800")",
      R"("\uDC00x")", R"("\uD800\uD800\uDC00")", R"("\uD800\u0041")", R"("\u0000")",
      "\"caf\xC3\xA9\"", "\"bad \xFF byte\"", "\"cut \xE2\x82\"", "\"surrogate \xED\xA0\x80\"",
      "\"overlong \xC0\xAF\"", "\"del \x7F\"",
      // Containers, repeated keys, keys that need reading.
      "[]", "{}", "[ ]", "{ }", R"([1,[2,[3]],{"a":{}}])", R"({"a":1,"a":2})",
      R"({"a":{"x":1},"a":[2]})", R"({"k\u0065y":1,"key":2})", "{\"\xFFk\":1}",
      R"({"b":1,"a":{"c":[true,false,null]}})", deep_ok,
      // What the parser refuses, or reads only after rewriting.
      "", " ", "nul", "tru", "truex", "[1,]", "{\"a\":1,}", "{\"a\"}", "{a:1}", "01", "-", "1.",
      ".5", "+1", "1e", "[1 2]", "{\"a\":1 \"b\":2}", "\"open", "\"ctl \x01\"", R"("\x")",
      R"("\u12G4")", R"("\u12")", "[1]]", "[1] x", "\xEF\xBB\xBF[1]", "\xEF[1]", "[1]\xFF",
      std::string("[1,\0]", 5), too_deep};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(Outcome(Parse(text)), Outcome(TreeOf(text)));
    const std::optional<Document> document = Document::Read(text);
    if (TreeOf(text)) continue;
    EXPECT_FALSE(document.has_value()) << "the walk accepts what the parser refuses";
  }
}

// A record decoded from the document and from the tree: the same fields, the same first error.
template <class R>
void ExpectSameDecoding(const std::string& text) {
  SCOPED_TRACE(text);
  R walked{}, built{};
  const Result<void> by_walk = DecodeText(text, walked);
  const Result<Value> tree = TreeOf(text);
  ASSERT_TRUE(tree) << tree.error().message;
  const Result<void> by_tree = Decode(WithoutOrder(*tree), built);
  EXPECT_EQ(by_walk ? "" : by_walk.error().message, by_tree ? "" : by_tree.error().message);
  EXPECT_EQ(Encode(walked), Encode(built));
}

TEST(JsonDocument, DecodesRecordsAsTheTreeDoes) {
  const char* items[] = {
      R"({"base":{"href":"h","name":"n"},"count":3,"ratio":0.5,"flag":true,"small":7})",
      // Keys: exact first, else by letter case, the least such key in byte order, last repeat.
      R"({"COUNT":1,"count":2,"Count":3})",
      R"({"COUNT":1,"Count":3})",
      R"({"Count":3,"COUNT":1})",
      R"({"COUNT":1,"COUNT":4})",
      R"({"count":1,"count":5})",
      "{\"\xE2\x84\xAA\":1,\"fla\xC5\xBF\":1}",
      R"({"c\u006Funt":6,"TAG\u0053":["t"]})",
      R"({"base":{"HREF":"a"},"base":{"name":"b"}})",
      R"({"unknown":[1,{"x":2}],"count":1})",
      // Null leaves a field; any JSON is kept as it is, big numbers exact.
      R"({"base":null,"count":null,"target":null,"refs":[null,{"href":"r"}]})",
      R"({"any":{"z":[1.10,1e400,123456789012345678901234567890],"a":"\uD800"}})",
      R"({"any":null,"tags":[]})",
      R"({"any":[{"b":1,"b":2}]})",
      // Wrong kinds: the first in field order wins, whatever the text order.
      R"({"flag":"x","count":"y"})",
      R"({"tags":["a",1,"b"],"refs":[{"href":2}]})",
      R"({"base":[],"target":"t","ratio":1e400})",
      R"({"ratio":"r","base":{"href":true}})",
      R"({"count":2147483648,"small":256})",
      R"({"count":1.5,"small":-1})",
      R"({"count":123456789012345678901234567890})",
      R"({"count":1e2,"ratio":-1e400})",
      R"({"refs":{},"tags":"t"})",
      R"([1])",
      R"("text")",
      R"(null)",
      R"({"count":"a","count":2})",
      R"({"base":"x","base":{"href":"h"}})",
      R"({"base":{"href":"h"},"base":"x"})",
      // Escapes, lone surrogates and invalid bytes in the values of string fields.
      R"({"base":{"href":"a\"b\\c\/d\b\f\n\r\t\u00e9\uD83D\uDE00"}})",
      R"({"base":{"href":"\uDC00\uD800","name":"\uD800\uD800\uDC00"},"tags":["\uDFFF"]})",
      "{\"base\":{\"href\":\"\xFF\xC0\xAF \xED\xA0\x80 "
      "\xE2\x82\"},\"tags\":[\"\xF4\x90\x80\x80\"]}",
      R"({"na\uD800me":1,"\uFFFD":2,"flag":true})",
      "{\"fl\xFF\":true,\"\xEF\xBF\xBD\":1}",
      // Wrong kinds below the top, and nulls in lists.
      R"({"refs":[{"href":"a"},{"href":"b","name":[1]}],"target":{"name":{}}})",
      R"({"target":{"href":{"x":[1]}},"refs":[null,7]})",
      R"({"tags":[null,"a",{}],"refs":null})",
      R"({"refs":[[]],"base":{"name":false}})",
      R"({"tags":[["nested"]]})",
      // Empty objects and arrays, at the top and below.
      "{}",
      "[]",
      R"({"base":{},"refs":[],"any":{}})",
      R"({"any":[],"target":{},"tags":[]})",
      R"({"refs":[{}],"target":{"href":""}})",
      // Numbers kept exactly by a raw field, and integers at their bounds.
      R"({"any":[18446744073709551616,-9223372036854775809,1.0,0.10000000000000001,1E5,-0]})",
      R"({"any":{"n":-9223372036854775808,"u":18446744073709551615,"e":2.5e-3}})",
      R"({"count":-2147483648,"small":255})",
      R"({"count":-2147483649,"small":0})",
      R"({"count":9223372036854775808})",
      R"({"small":-0,"count":-0,"ratio":-0})",
      R"({"ratio":18446744073709551616,"count":"1"})",
      // Texts the walk leaves to the parser: the outcome stays the parser's.
      "\xEF\xBB\xBF{\"count\":1}",
      R"({"any":[1e400],"count":2})",
  };
  for (const char* text : items) ExpectSameDecoding<walk::Item>(text);
  const char* twins[] = {R"({"Key":"m"})", R"({"key":"l","Key":"m"})", R"({"KEY":"u","kEY":"m"})",
                         R"({"key":"l","KEY":"u"})"};
  for (const char* text : twins) ExpectSameDecoding<walk::Twins>(text);
}

TEST(JsonDocument, LeavesTheRecordAloneWhenTheTextIsNoJson) {
  const std::string too_deep = R"({"any":)" + std::string(512, '[') + std::string(512, ']') + "}";
  const std::string cases[] = {R"({"count":1,)",
                               R"({"count":01})",
                               "{\"count\":1}\xFF",
                               std::string("{\"count\":1\0}", 12),
                               too_deep,
                               ""};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    walk::Item item;
    item.Count = 9;
    const Result<void> r = DecodeText(text, item);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, Parse(text).error().message);
    EXPECT_EQ(r.error().kind, Parse(text).error().kind);
    EXPECT_EQ(item.Count, 9);
  }
}

}  // namespace
}  // namespace platform::json
