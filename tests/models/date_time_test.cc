/*
 * Checks how date-times and Base64 bytes are read from JSON and written back, and which texts are
 * refused. The tables send JSON text through the decoder and compare what the encoder then writes,
 * with the word error standing for a refusal. The other tests call the parsing and formatting
 * functions directly, for what a round trip cannot show: the instant behind an offset, the zero
 * value, and bytes outside ASCII.
 */
#include "models/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "models/base64.h"
#include "platform/json/record.h"

namespace {

namespace json = platform::json;

// The JSON text read as a date-time and written back, or "error".
std::string Reread(const std::string& json_text) {
  // Starts as the zero date-time; a failed decoding returns before it is encoded, so a half-read
  // value cannot pass for a result.
  models::DateTime value;
  if (!json::DecodeText(json_text, value)) return "error";
  return json::Encode(value);
}

TEST(DateTime, ReadFormsAndWrittenForm) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
  };
  // The quotes inside the raw literals belong to the JSON, so null and 20190101, which have none,
  // try tokens that are not texts. Digits past the third are cut off: .999999999 becomes .999,
  // where rounding would carry into the next second.
  const Case cases[] = {
      {"six digits truncated to three", R"("2019-01-01T10:20:30.123456Z")",
       R"("2019-01-01T10:20:30.123Z")"},
      {"three digits", R"("2019-01-01T10:20:30.123Z")", R"("2019-01-01T10:20:30.123Z")"},
      {"no fraction, offset kept", R"("2019-01-01T10:20:30+02:00")",
       R"("2019-01-01T10:20:30.000+02:00")"},
      {"negative offset across midnight", R"("2019-01-01T00:30:00.5-05:30")",
       R"("2019-01-01T00:30:00.500-05:30")"},
      {"nine digits, truncated not rounded", R"("2019-01-01T10:20:30.999999999Z")",
       R"("2019-01-01T10:20:30.999Z")"},
      {"a fraction of any length", R"("2019-01-01T10:20:30.1234567891234Z")",
       R"("2019-01-01T10:20:30.123Z")"},
      {"zero offset written as Z", R"("2019-01-01T10:20:30-00:00")",
       R"("2019-01-01T10:20:30.000Z")"},
      {"leap day", R"("2020-02-29T23:59:59Z")", R"("2020-02-29T23:59:59.000Z")"},
      {"empty text is the Unix epoch", R"("")", R"("1970-01-01T00:00:00.000Z")"},
      {"null", "null", "error"},
      {"lower-case t", R"("2019-01-01t10:20:30Z")", "error"},
      {"lower-case z", R"("2019-01-01T10:20:30z")", "error"},
      {"no zone", R"("2019-01-01T10:20:30")", "error"},
      {"no seconds", R"("2019-01-01T10:20Z")", "error"},
      {"blank for T", R"("2019-01-01 10:20:30Z")", "error"},
      {"point without digits", R"("2019-01-01T10:20:30.Z")", "error"},
      {"no such day", R"("2019-02-29T10:20:30Z")", "error"},
      {"one-digit hour", R"("2019-01-01T1:20:30Z")", "error"},
      {"hour 24", R"("2019-01-01T24:00:00Z")", "error"},
      {"offset without colon", R"("2019-01-01T10:20:30+0200")", "error"},
      {"trailing text", R"("2019-01-01T10:20:30Z ")", "error"},
      {"a number", "20190101", "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reread(c.text), c.want);
  }
}

TEST(DateTime, OffsetKeepsTheInstant) {
  const auto local = models::ParseDateTime("2019-01-01T10:20:30+02:00");
  const auto utc = models::ParseDateTime("2019-01-01T08:20:30Z");
  // Both are dereferenced below, so the test stops here if either failed to parse.
  ASSERT_TRUE(local && utc);
  // 10:20:30 at +02:00 is 08:20:30 in UTC, so the seconds agree, while the offset is held beside
  // them as 2 * 60 = 120 minutes.
  EXPECT_EQ(local->seconds, utc->seconds);
  EXPECT_EQ(local->offset_minutes, 120);
  // A default value is the first instant of year 1, not the 1970 epoch that empty text gives, so
  // "unset" and "set from empty text" stay distinguishable through IsZero.
  EXPECT_EQ(models::FormatDateTime(models::DateTime{}), "0001-01-01T00:00:00.000Z");
  EXPECT_TRUE(models::DateTime{}.IsZero());
  EXPECT_FALSE(models::ParseDateTime("")->IsZero()) << "the epoch is a set value";
}

TEST(Base64, StandardAlphabetWithPadding) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;  // the JSON form written back, or "error"
  };
  const Case cases[] = {
      {"one byte", R"("QQ==")", R"("QQ==")"},
      {"two bytes", R"("QUI=")", R"("QUI=")"},
      {"three bytes", R"("QUJD")", R"("QUJD")"},
      {"plus and slash", R"("+/+/")", R"("+/+/")"},
      {"empty", R"("")", R"("")"},
      {"null", "null", "error"},
      {"a number", "5", "error"},
      {"no padding", R"("QQ")", "error"},
      {"URL-safe characters", R"("-_-_")", "error"},
      {"padding inside", R"("QQ=A")", "error"},
      {"too much padding", R"("Q===")", "error"},
      {"line break", R"("QUJD\nQUJD")", "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models::Base64 value;
    // The value is encoded below only if decoding succeeded.
    const bool ok = json::DecodeText(c.text, value).ok();
    EXPECT_EQ(ok ? json::Encode(value) : "error", c.want);
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  models::Base64 all;
  for (int i = 0; i < 256; ++i) all.bytes += static_cast<char>(i);
  // Lengths 256, 255 and 254 leave 1, 0 and 2 bytes over after groups of three, so the encodings
  // end in two padding signs, none and one.
  for (std::size_t size : {all.bytes.size(), all.bytes.size() - 1, all.bytes.size() - 2}) {
    const models::Base64 part{all.bytes.substr(0, size)};
    const auto back = models::DecodeBase64(models::EncodeBase64(part));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, part);
  }
  // The bits of ff fe split into 63, 63 and 56, the last filled up with two zero bits: two
  // slashes, a 4, and one padding sign.
  EXPECT_EQ(models::EncodeBase64(models::Base64{"\xff\xfe"}), "//4=");
}

}  // namespace
