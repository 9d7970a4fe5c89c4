/*
 * Pins down how C++ records are written to JSON and read back through tables of fields. Each
 * record type lists its keys and member pointers in a RecordTraits table, Stamp brings a Codec
 * instead, and Encode, Decode, DecodeText and DecodeRecordText work from these. The tests compare
 * complete output and error texts, so a change to a key, to the order of a table or to the wording
 * of a message breaks the expected strings in several of them. Toy's table starts with Part's, and
 * Part also serves as a nested record and as a list entry, so one change to Part shows in all
 * three places.
 */
#include "platform/json/record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toy {

using platform::json::Value;

struct Part {
  std::string Href;
  std::optional<std::string> Name;
};

// Extends Part by keys of its own, written as one flat object.
struct Toy : Part {
  // A default Value is null and its key is left out, while an empty object counts as present and
  // is written as {}.
  Value Any;
  // Being optional, a zero here differs from no value: a present 0 is written as "big":0, whereas
  // Count at 0 loses its key.
  std::optional<std::int64_t> Big;
  std::int32_t Count = 0;
  bool Flag = false;
  // The outer optional tells a missing list (written as null) from an empty one (written as []).
  // The inner one lets a single entry be null.
  std::optional<std::vector<std::optional<Part>>> Items;
  std::optional<std::string> Label;
  std::optional<Part> Nested;
  std::string Note;
  // The entries are plain strings with no absent state, so a null entry is read as "" and written
  // back as "".
  std::optional<std::vector<std::string>> Tags;
  std::uint32_t Timeout = 0;
};

// A kind with a codec of its own that refuses null, as time stamps do.
struct Stamp {
  std::int64_t seconds = 0;
};

// Name comes after the stamp in the table, which lets a test see that a refused stamp does not
// stop the fields behind it.
struct Event {
  Stamp At;
  std::string Name;
};

struct Measure {
  double Ratio = 0;
  std::string Name;
};

// Both lists show up in the expected text of the last test: this one by its size, 2, and kCounts
// by its first entry, 2048.
inline constexpr std::string_view kNames[] = {"a", "b"};
inline constexpr std::int64_t kCounts[] = {2048, 4096};

}  // namespace toy

namespace platform::json {

// Must stand before the table of Toy, whose constant initializer reads this kFields.
template <>
struct RecordTraits<toy::Part> {
  // The key and the path of a field can differ. JSON text and decoding errors use the key, as in
  // "items[1].href", while Path() gives "part.href" to code that walks the table.
  static constexpr auto kFields = std::tuple{
      Field("href", &toy::Part::Href).Pattern("^h").Path("part.href"),
      Field("name", &toy::Part::Name).OmitAbsent().Required().OneOf(toy::kNames),
  };
};

template <>
struct RecordTraits<toy::Toy> {
  // Concatenation puts the base's fields first, which fixes the order of the written keys and of
  // ForEachField. The rules attached here are only carried along: decoding accepts a big below its
  // minimum of 1, a count outside kCounts and a note that is no uuid, and the tests below rely on
  // that.
  static constexpr auto kFields =
      std::tuple_cat(RecordTraits<toy::Part>::kFields,
                     std::tuple{
                         Field("any", &toy::Toy::Any).OmitAbsent(),
                         Field("big", &toy::Toy::Big).Minimum(1).Maximum(9).MultipleOf(3),
                         Field("count", &toy::Toy::Count).OneOf(toy::kCounts),
                         Field("flag", &toy::Toy::Flag),
                         Field("items", &toy::Toy::Items).Always(),
                         Field("label", &toy::Toy::Label).Always(),
                         Field("nested", &toy::Toy::Nested),
                         Field("note", &toy::Toy::Note).Always().Format("uuid"),
                         Field("tags", &toy::Toy::Tags),
                         Field("timeout", &toy::Toy::Timeout),
                     });
};

template <>
struct RecordTraits<toy::Measure> {
  static constexpr auto kFields = std::tuple{
      Field("name", &toy::Measure::Name),
      Field("ratio", &toy::Measure::Ratio),
  };
};

template <>
struct Codec<toy::Stamp> {
  // Sends null to Read instead of skipping the field. Read finds no string in it and answers "not
  // a stamp", where a null for a field such as Toy's count is passed over silently.
  static constexpr bool kNullIsError = true;
  static void Write(Writer& w, const toy::Stamp& s) { w.String("@" + std::to_string(s.seconds)); }
  // No stamp counts as empty, not even one of zero seconds, since zero is a valid time here.
  static bool IsEmpty(const toy::Stamp&) { return false; }
  // Undoes Write by dropping the leading "@" and parsing the rest, so "@42" gives 42. The target
  // is assigned only after the check of the kind and prefix, so a value refused there leaves it as
  // it was.
  static Result<void> Read(const Value& v, toy::Stamp& out) {
    const std::string* s = v.get_if<std::string>();
    if (s == nullptr || !s->starts_with("@")) return MakeError("not a stamp");
    out.seconds = std::stoll(s->substr(1));
    return {};
  }
};

template <>
struct RecordTraits<toy::Event> {
  static constexpr auto kFields = std::tuple{
      Field("at", &toy::Event::At),
      Field("name", &toy::Event::Name),
  };
};

namespace {

using platform::ErrorKind;
using toy::Part;
using toy::Toy;

TEST(JsonRecord, WritesByPresence) {
  Toy filled;
  // Assigns the base part alone, leaving the fields that Toy adds untouched.
  static_cast<Part&>(filled) = {"h1", "a"};
  filled.Count = 7;
  filled.Flag = true;
  // Covers both levels of absence: the first entry is written as null, the second as an object
  // without its name key.
  filled.Items = std::vector<std::optional<Part>>{std::nullopt, Part{"h2", std::nullopt}};
  filled.Label = "l<";
  filled.Note = "n";
  filled.Tags = std::vector<std::string>{"x", "y"};
  // Above 2147483647, the signed 32-bit maximum, so a detour through a signed integer would show
  // as a negative number.
  filled.Timeout = 4000000000u;
  // The keys are given as z, a and written as a, z. A null inside a Value is kept, unlike a null
  // Value as the field itself.
  filled.Any = Value::Object{{"z", 1}, {"a", Value()}};

  // Every optional is set to an empty or zero value, and each must still be written. Href stays a
  // plain empty string without Always(), so its key is missing from the output, while Note is just
  // as empty but appears because of Always().
  Toy present_but_empty;
  present_but_empty.Name = "";
  present_but_empty.Any = Value::Object{};
  present_but_empty.Big = 0;
  present_but_empty.Items.emplace();
  present_but_empty.Label = "";
  present_but_empty.Nested.emplace();
  present_but_empty.Tags.emplace();

  struct Case {
    const char* name;
    Toy in;
    std::string want;
  };
  const Case cases[] = {
      {"fresh record: only the always-written keys", Toy{},
       R"({"items":null,"label":null,"note":""})"},
      {"present but empty values", present_but_empty,
       R"({"name":"","any":{},"big":0,"items":[],"label":"","nested":{},"note":""})"},
      {"filled, the base's keys first", filled,
       R"({"href":"h1","name":"a","any":{"a":null,"z":1},"count":7,"flag":true,)"
       R"("items":[null,{"href":"h2"}],"label":"l\u003c","note":"n","tags":["x","y"],)"
       R"("timeout":4000000000})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Encode(c.in), c.want);
  }
  // With an indent of 2, empty objects and lists stay closed on one line and a space follows each
  // colon.
  EXPECT_EQ(Encode(present_but_empty, 2),
            "{\n"
            "  \"name\": \"\",\n"
            "  \"any\": {},\n"
            "  \"big\": 0,\n"
            "  \"items\": [],\n"
            "  \"label\": \"\",\n"
            "  \"nested\": {},\n"
            "  \"note\": \"\"\n"
            "}");
}

TEST(JsonRecord, DecodesAndWritesBackByteForByte) {
  // To survive the round trip unchanged, the text lists its keys in table order and gives the
  // plain fields no zero, false or empty value, as those would be dropped on writing. The empty
  // name and label survive because they are optional. The numbers for big and timeout are the
  // 64-bit minimum and the unsigned 32-bit maximum.
  const std::string body =
      R"({"href":"h1","name":"b","any":[1,{"k":"v"}],"big":-9223372036854775808,"count":2048,)"
      R"("flag":true,"items":[null,{"href":"h2","name":""}],"label":"","nested":{},"note":"n",)"
      R"("tags":["t"],"timeout":4294967295})";
  Toy t;
  ASSERT_TRUE(DecodeText(body, t));
  EXPECT_EQ(Encode(t), body);
}

TEST(JsonRecord, MatchesKeysExactlyElseWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_note;
  };
  // An exact key beats one in another case wherever it stands in the object, so the two
  // "preferred" cases differ only in their order. A key that merely contains or shortens a known
  // one is no match.
  const Case cases[] = {
      {"exact", R"({"note":"exact"})", "exact"},
      {"other case", R"({"NOTE":"upper"})", "upper"},
      {"exact preferred over an earlier other case", R"({"NOTE":"upper","note":"exact"})", "exact"},
      {"exact preferred over a later other case", R"({"note":"exact","nOTe":"mixed"})", "exact"},
      {"unknown keys ignored", R"({"notes":"x","not":"y"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy t;
    Result<void> r = DecodeText(c.in, t);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(t.Note, c.want_note);
  }
  // Case folding reaches the long s as well; the Kelvin sign matches no key here.
  Toy t;
  // The long s in the third key folds to s, so it fills Tags. The first key begins with the Kelvin
  // sign, which folds to k and gives "kount", so Count takes 1 from "COUNT" and not 2. A hex
  // escape runs on as long as hex digits follow; the letters after the escapes here and below are
  // none, so the literals need no splitting.
  ASSERT_TRUE(
      DecodeText("{\"\xE2\x84\xAAOUNT\":2,\"COUNT\":1,\"Tag\xC5\xBF\":[\"x\"],\"TIMEOUT\":3}", t));
  EXPECT_EQ(t.Count, 1);
  EXPECT_EQ(t.Timeout, 3u);
  ASSERT_TRUE(t.Tags.has_value());
  EXPECT_EQ(*t.Tags, std::vector<std::string>{"x"});
  // The dotted capital I and the dotless small i fold to no ASCII letter.
  Toy dotted;
  ASSERT_TRUE(DecodeText("{\"T\xC4\xB0MEOUT\":5,\"t\xC4\xB1meout\":6,\"B\xC4\xB1G\":7}", dotted));
  EXPECT_EQ(dotted.Timeout, 0u);
  EXPECT_FALSE(dotted.Big.has_value());
}

// Read with the members in file order, every member counts, one after the other: the later of
// two that name one field wins, and an earlier one of the wrong kind is still an error.
TEST(JsonRecord, MembersInFileOrderTheLaterWins) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_note;
    std::int32_t want_count;
    std::string want_nested;  // href and name of the nested record
    std::string want_error;
  };
  // Members are applied one by one and the first error is kept. With "x", 3 and 4 for count, the
  // message is about "x" but the field ends as 4. The message names the key from the table,
  // "count", even where the text says "COUNT". In the nested case both objects fill the same
  // record: the first leaves h2, and the second adds the name without clearing it.
  const Case cases[] = {
      {"other case after the exact key", R"({"note":"exact","NOTE":"upper"})", "upper", 0, "", ""},
      {"exact key after another case", R"({"NOTE":"upper","note":"exact"})", "exact", 0, "", ""},
      {"a key given twice", R"({"count":1,"note":"a","count":2})", "a", 2, "", ""},
      {"an earlier duplicate of the wrong kind", R"({"count":"x","Count":3,"count":4})", "", 4, "",
       R"(json: cannot decode "count": expected an integer, got a string)"},
      {"a later duplicate of the wrong kind leaves the earlier value", R"({"count":3,"COUNT":[]})",
       "", 3, "", R"(json: cannot decode "count": expected an integer, got an array)"},
      {"nested records too", R"({"nested":{"href":"h1","HREF":"h2"},"Nested":{"name":"a"}})", "", 0,
       "h2 a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Asks the parser to keep the sequence of members, repeated keys included, which decoding then
    // follows instead of preferring the exact key.
    Result<Value> v = Parse(c.in, {.member_order = true});
    ASSERT_TRUE(v) << v.error().message;
    Toy t;
    Result<void> r = Decode(*v, t);
    // The error may be read only from a failed result, so success is turned into an empty string
    // first. The fields below are checked either way, since decoding goes on after an error.
    EXPECT_EQ(r ? std::string() : r.error().message, c.want_error);
    EXPECT_EQ(t.Note, c.want_note);
    EXPECT_EQ(t.Count, c.want_count);
    EXPECT_EQ(t.Nested ? t.Nested->Href + " " + t.Nested->Name.value_or("") : "", c.want_nested);
  }
  // Without the order the exact key wins, as for API records.
  Toy t;
  ASSERT_TRUE(DecodeText(R"({"note":"exact","NOTE":"upper"})", t));
  EXPECT_EQ(t.Note, "exact");
  // An object changed after it was read no longer claims the order it was read in.
  Result<Value> changed = Parse(R"({"note":"a","NOTE":"b"})", {.member_order = true});
  ASSERT_TRUE(changed);
  (*changed)["note"] = Value("c");
  // With the order gone, the exact key is preferred again and "c" wins. Had the old order still
  // been followed, the later "NOTE" would have given "b".
  EXPECT_EQ(changed->member_order(), nullptr);
  Toy from_changed;
  ASSERT_TRUE(Decode(*changed, from_changed));
  EXPECT_EQ(from_changed.Note, "c");
}

TEST(JsonRecord, WrongKindLeavesTheFieldAndDecodesTheRest) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_error;
    std::string want;  // the record afterwards, starting from the preset one
  };
  // In the list case, entry 1 loses only its bad href and keeps its name, and entry 2 becomes
  // null, so the list still has three entries. Positions in the message count from zero, and the
  // second failure, at entry 2, goes unreported because the first one stands.
  const Case cases[] = {
      {"text for an integer", R"({"count":"3","note":"n2"})",
       R"(json: cannot decode "count": expected an integer, got a string)",
       R"({"href":"h0","count":5,"items":null,"label":"keep","note":"n2"})"},
      {"object for a list, first error wins", R"({"items":{},"label":false,"tags":["a"]})",
       R"(json: cannot decode "items": expected an array, got an object)",
       R"({"href":"h0","count":5,"items":null,"label":"keep","note":"n0","tags":["a"]})"},
      {"text for a nested record leaves it absent", R"({"nested":"x","timeout":2})",
       R"(json: cannot decode "nested": expected an object, got a string)",
       R"({"href":"h0","count":5,"items":null,"label":"keep","note":"n0","timeout":2})"},
      {"bad entry of a list keeps the other entries",
       R"({"items":[{"href":"a"},{"href":1,"name":"b"},"x"]})",
       R"(json: cannot decode "items[1].href": expected a string, got the number 1)",
       R"({"href":"h0","count":5,"items":[{"href":"a"},{"name":"b"},null],"label":"keep",)"
       R"("note":"n0"})"},
      {"bad field of the base", R"({"HREF":[],"name":"a"})",
       R"(json: cannot decode "href": expected a string, got an array)",
       R"({"href":"h0","name":"a","count":5,"items":null,"label":"keep","note":"n0"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy t;
    // The preset values differ from the defaults, so a failed read that cleared a field would show
    // in the encoded record.
    t.Href = "h0";
    t.Count = 5;
    t.Label = "keep";
    t.Note = "n0";
    Result<void> r = DecodeText(c.in, t);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, c.want_error);
    EXPECT_EQ(Encode(t), c.want);
  }
}

TEST(JsonRecord, ChecksIntegerRanges) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_error;  // empty: accepted
  };
  // The spelling decides which message appears. Plain digits that do not fit are "out of range",
  // while a fraction or exponent means "expected an integer", even for 4096.0 and 1e3, whose
  // values are whole. For the same reason 1e400 is not reported as a matter of range.
  const Case cases[] = {
      {"32-bit maximum", R"({"count":2147483647})", ""},
      {"32-bit minimum", R"({"count":-2147483648})", ""},
      {"above 32 bits", R"({"count":2147483648})",
       R"(json: cannot decode "count": the number 2147483648 is out of range for a 32-bit integer)"},
      {"below 32 bits", R"({"count":-2147483649})",
       R"(json: cannot decode "count": the number -2147483649 is out of range for a 32-bit integer)"},
      {"beyond 64 bits", R"({"count":18446744073709551615})",
       R"(json: cannot decode "count": the number 18446744073709551615 is out of range for a 32-bit integer)"},
      {"fraction", R"({"count":2048.5})",
       R"(json: cannot decode "count": expected an integer, got the number 2048.5)"},
      {"exponent", R"({"count":1e3})",
       R"(json: cannot decode "count": expected an integer, got the number 1e3)"},
      {"whole number with a fraction", R"({"count":4096.0})",
       R"(json: cannot decode "count": expected an integer, got the number 4096.0)"},
      {"64-bit maximum", R"({"big":9223372036854775807})", ""},
      {"above 64 bits", R"({"big":9223372036854775808})",
       R"(json: cannot decode "big": the number 9223372036854775808 is out of range for a 64-bit integer)"},
      {"unsigned maximum", R"({"timeout":4294967295})", ""},
      {"negative for unsigned", R"({"timeout":-1})",
       R"(json: cannot decode "timeout": the number -1 is out of range for an unsigned 32-bit integer)"},
      {"digits beyond 64 bits", R"({"big":-123456789012345678901234567890})",
       R"(json: cannot decode "big": the number -123456789012345678901234567890 is out of range for a 64-bit integer)"},
      {"beyond a double", R"({"count":1e400})",
       R"(json: cannot decode "count": expected an integer, got the number 1e400)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy t;
    Result<void> r = DecodeText(c.in, t);
    if (c.want_error.empty()) {
      EXPECT_TRUE(r) << r.error().message;
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().message, c.want_error);
      // All three fields are checked whichever one the case names. A wrapped or clamped number
      // would show here: -1 stored in Timeout, for example, would become 4294967295.
      EXPECT_EQ(t.Count, 0);
      EXPECT_FALSE(t.Big.has_value());
      EXPECT_EQ(t.Timeout, 0u);
    }
  }
}

TEST(JsonRecord, DoubleFieldRefusesNumbersBeyondItsRangeAndTheRestDecodes) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_error;  // empty: accepted
    double want_ratio;
  };
  // Only overflow is refused. A number too small for a double is accepted as 0, and one with
  // thirty digits is rounded to the nearest double, which is the same one the C++ literal yields,
  // so an exact comparison holds.
  const Case cases[] = {
      {"above", R"({"ratio":1e400,"name":"n"})",
       R"(json: cannot decode "ratio": the number 1e400 is out of range for a double)", 7},
      {"below", R"({"ratio":-1.5E+999,"name":"n"})",
       R"(json: cannot decode "ratio": the number -1.5E+999 is out of range for a double)", 7},
      {"too small reads as zero", R"({"ratio":1e-400,"name":"n"})", "", 0},
      {"digits beyond 64 bits", R"({"ratio":123456789012345678901234567890,"name":"n"})", "",
       1.2345678901234568e29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toy::Measure m;
    // A preset other than the default of 0 separates a field left alone (7) from one read as zero
    // (the 1e-400 case).
    m.Ratio = 7;
    Result<void> r = DecodeText(c.in, m);
    if (c.want_error.empty()) {
      EXPECT_TRUE(r) << r.error().message;
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().message, c.want_error);
    }
    EXPECT_EQ(m.Ratio, c.want_ratio);
    EXPECT_EQ(m.Name, "n");
  }
}

// A refused number is quoted as written, but a run of digits beyond forty keeps only its first
// and last sixteen: the answer's text has no bound, and a message must have one.
TEST(JsonRecord, ALongNumberIsQuotedWithoutTheMiddleOfItsDigits) {
  // Repeats 1234567890, so the length decides the last digits: 41 digits end in ...8901, while
  // 100,000, a multiple of ten, ends in ...7890. The expected endings below follow from this.
  const auto digits = [](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "1234567890"[i % 10];
    return out;
  };
  const std::string d100k = digits(100'000);
  struct Case {
    const char* name;
    std::string in;
    std::string want_error;
  };
  // The limit applies to each run of digits separately: integer part, fraction and exponent are
  // shortened on their own, and the sign, point and exponent letter stay. Forty digits pass whole;
  // forty-one become 16 + 3 + 16 = 35 characters.
  const Case cases[] = {
      {"forty digits stay whole", R"({"count":)" + digits(40) + "}",
       R"(json: cannot decode "count": the number 1234567890123456789012345678901234567890 is out of range for a 32-bit integer)"},
      {"forty-one digits", R"({"count":)" + digits(41) + "}",
       R"(json: cannot decode "count": the number 1234567890123456...6789012345678901 is out of range for a 32-bit integer)"},
      {"a 100,000-digit integer", R"({"count":)" + d100k + "}",
       R"(json: cannot decode "count": the number 1234567890123456...5678901234567890 is out of range for a 32-bit integer)"},
      {"a long negative integer", R"({"big":-)" + d100k + "}",
       R"(json: cannot decode "big": the number -1234567890123456...5678901234567890 is out of range for a 64-bit integer)"},
      {"long digits, fraction and exponent",
       R"({"count":)" + d100k + "." + d100k + "E-" + d100k + "}",
       R"(json: cannot decode "count": expected an integer, got the number 1234567890123456...5678901234567890.1234567890123456...5678901234567890E-1234567890123456...5678901234567890)"},
      {"a long fraction read in place", R"({"count":0.)" + d100k + "e-7}",
       R"(json: cannot decode "count": expected an integer, got the number 0.1234567890123456...5678901234567890e-7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy t;
    Result<void> r = DecodeRecordText(c.in, t);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, c.want_error);
  }
}

TEST(JsonRecord, NullLeavesFieldsUnlessTheCodecRefusesIt) {
  Toy t;
  t.Note = "kept";
  t.Label = "kept";
  t.Count = 9;
  t.Nested = Part{"h", "a"};
  // Null keeps what a field held before, so the presets survive. A list entry has nothing earlier
  // to keep: it becomes "" in tags and null in items, and an entry whose name is null is written
  // as {}.
  ASSERT_TRUE(DecodeText(
      R"({"note":null,"label":null,"count":null,"nested":null,"any":null,"tags":["a",null,"b"],)"
      R"("items":[null,{"name":null}]})",
      t));
  EXPECT_EQ(Encode(t),
            R"({"count":9,"items":[null,{}],"label":"kept","nested":{"href":"h","name":"a"},)"
            R"("note":"kept","tags":["a","","b"]})");

  toy::Event e;
  Result<void> r = DecodeText(R"({"at":null,"name":"x"})", e);
  ASSERT_FALSE(r);
  // The codec supplies only "not a stamp"; the key in front of it is added by the record decoder.
  EXPECT_EQ(r.error().message, R"(json: cannot decode "at": not a stamp)");
  EXPECT_EQ(e.Name, "x");
  // The same record is read into again without a name, so the "x" from the failed read must still
  // be there when it is encoded below.
  ASSERT_TRUE(DecodeText(R"({"at":"@42"})", e));
  EXPECT_EQ(e.At.seconds, 42);
  EXPECT_EQ(Encode(e), R"({"at":"@42","name":"x"})");
}

TEST(JsonRecord, RefusesWhatIsNoObjectOrNoJson) {
  struct Case {
    const char* name;
    const char* in;
    std::string want_error;
  };
  const Case cases[] = {
      {"array", "[]", "json: cannot decode: expected an object, got an array"},
      {"text", R"("x")", "json: cannot decode: expected an object, got a string"},
      {"no JSON", "{", "json: parse error at line 1, column 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy t;
    t.Note = "n";
    Result<void> r = DecodeText(c.in, t);
    ASSERT_FALSE(r);
    // Only the start is compared, which leaves the parser free to add detail. The text "{" is one
    // character long, so its missing rest is reported at column 2.
    EXPECT_TRUE(r.error().message.starts_with(c.want_error)) << r.error().message;
    EXPECT_EQ(t.Note, "n");
  }
  // A whole document of null is no error and changes nothing, but it is no record; so too when
  // the text is read from a parsed Value (a byte order mark keeps it from being read in place).
  Toy t;
  t.Note = "n";
  // DecodeText takes null as success, whereas DecodeRecordText, used below, reports the same
  // document as kNoRecord.
  EXPECT_TRUE(DecodeText("null", t));
  EXPECT_EQ(t.Note, "n");
  for (const char* in : {" null\n", "\xEF\xBB\xBFnull"}) {
    SCOPED_TRACE(in);
    Result<void> r = DecodeRecordText(in, t);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "json: cannot decode: expected an object, got null");
    EXPECT_EQ(r.error().kind, ErrorKind::kNoRecord);
    EXPECT_EQ(t.Note, "n");
  }
  // So is an empty text, which the parser refuses; other refusals keep their kinds.
  const struct {
    const char* in;
    ErrorKind kind;
  } kinds[] = {{"", ErrorKind::kNoRecord},
               {" ", ErrorKind::kSyntax},
               {"[]", ErrorKind::kGeneric},
               {"[null]", ErrorKind::kGeneric},
               {"{", ErrorKind::kSyntax}};
  // Only a text of length zero counts as no record; a single blank is already a syntax error. A
  // null inside an array does not count either, as the document itself is then an array.
  for (const auto& c : kinds) {
    // Prints the text in quotes, so the empty and the blank case can be told apart in a failure.
    SCOPED_TRACE(testing::PrintToString(c.in));
    Result<void> r = DecodeRecordText(c.in, t);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.kind) << r.error().message;
  }
}

// Generic code outside this layer (validation) reads the same table.
TEST(JsonRecord, ExposesTheTableToOtherTemplates) {
  std::string seen;
  // The lambda is generic because each field has its own type, given by its member pointer. Fields
  // arrive in table order, those of Part first.
  ForEachField<Toy>([&](const auto& f) {
    // Gives the key where the table sets no path of its own, so only href shows a different name
    // here.
    seen += std::string(f.Path());
    const Rules& r = f.rules;
    if (r.required) seen += " required";
    if (!r.one_of.empty()) seen += " one of " + std::to_string(r.one_of.size());
    if (!r.one_of_int.empty()) seen += " one of " + std::to_string(r.one_of_int.front());
    if (!r.pattern.empty()) seen += " pattern " + std::string(r.pattern);
    if (!r.format.empty()) seen += " format " + std::string(r.format);
    // Tests whether a bound is set, not its value, so a bound of 0 would count too.
    if (r.minimum) seen += " min " + std::to_string(*r.minimum);
    if (r.maximum) seen += " max " + std::to_string(*r.maximum);
    if (r.multiple_of) seen += " multiple " + std::to_string(*r.multiple_of);
    if (f.presence == Presence::kAlways) seen += " always";
    seen += ";";
  });
  // Within a field, the words follow the order of the checks above, not that of the calls in the
  // table: note is declared with Always() before Format() but reads "format uuid always".
  // OmitAbsent() leaves no trace in this text.
  EXPECT_EQ(seen,
            "part.href pattern ^h;name required one of 2;any;big min 1 max 9 multiple 3;count one "
            "of 2048;flag;items always;"
            "label always;nested;note format uuid always;tags;timeout;");
  // Checked by the compiler: the tables must stay usable in constant expressions, and a change
  // that breaks this stops the build instead of failing a test.
  constexpr auto kPart = std::get<0>(RecordTraits<Part>::kFields);
  static_assert(kPart.Path() == "part.href" && kPart.key == "href");
  static_assert(std::get<1>(RecordTraits<Part>::kFields).rules.required);
}

}  // namespace
}  // namespace platform::json
