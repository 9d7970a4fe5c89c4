#include "platform/assets/assets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/catalogue.h"

namespace platform::assets {
namespace {

// "plain bytes\n", gzip-compressed: header (10 bytes), deflate data, CRC-32 and length (8 bytes).
constexpr unsigned char kPlain[] = {
    0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x2b, 0xc8, 0x49, 0xcc, 0xcc, 0x53,
    0x48, 0xaa, 0x2c, 0x49, 0x2d, 0xe6, 0x02, 0x00, 0x04, 0x41, 0x10, 0x3e, 0x0c, 0x00, 0x00, 0x00};

std::vector<unsigned char> Changed(std::size_t at, unsigned char value) {
  std::vector<unsigned char> bytes(std::begin(kPlain), std::end(kPlain));
  bytes[at] = value;
  return bytes;
}

const std::vector<unsigned char> kBadHeader = Changed(1, 0x00);
const std::vector<unsigned char> kBadChecksum = Changed(sizeof kPlain - 8, 0x05);
const std::vector<unsigned char> kBadLength = Changed(sizeof kPlain - 4, 0x0d);
const std::vector<unsigned char> kBrokenOff(std::begin(kPlain), std::begin(kPlain) + 16);

const Entry kEntries[] = {
    {"dir/sub/plain.txt", kPlain}, {"bad/header", kBadHeader},     {"bad/checksum", kBadChecksum},
    {"bad/length", kBadLength},    {"bad/broken-off", kBrokenOff}, {"bad/empty", {}},
};
constexpr Table kTable(kEntries);

TEST(Asset, ReadsByExactPathWithEitherSeparator) {
  struct Case {
    const char* name;
    std::string want_or_error;
    bool ok;
  };
  const Case cases[] = {
      {"dir/sub/plain.txt", "plain bytes\n", true},
      {"dir\\sub\\plain.txt", "plain bytes\n", true},
      {"dir/sub\\plain.txt", "plain bytes\n", true},
      {"dir/sub/PLAIN.txt", "Asset dir/sub/PLAIN.txt not found", false},
      // The name as the caller passed it, before the backslashes were turned.
      {"dir\\sub\\missing.txt", "Asset dir\\sub\\missing.txt not found", false},
      {"/dir/sub/plain.txt", "Asset /dir/sub/plain.txt not found", false},
      {"", "Asset  not found", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = kTable.Asset(c.name);
    ASSERT_EQ(got.ok(), c.ok);
    EXPECT_EQ(c.ok ? *got : got.error().message, c.want_or_error);
  }
}

TEST(Asset, ReportsEveryBrokenStreamAsAReadFailure) {
  struct Case {
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"bad/header",
       "Asset bad/header can't read by error: Read \"bad/header\": incorrect header check"},
      {"bad/checksum",
       "Asset bad/checksum can't read by error: Read \"bad/checksum\": incorrect data check"},
      {"bad/length",
       "Asset bad/length can't read by error: Read \"bad/length\": incorrect length check"},
      {"bad/broken-off",
       "Asset bad/broken-off can't read by error: Read \"bad/broken-off\": unexpected EOF"},
      {"bad/empty", "Asset bad/empty can't read by error: Read \"bad/empty\": unexpected EOF"},
      {"bad\\header",
       "Asset bad\\header can't read by error: Read \"bad/header\": incorrect header check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = kTable.Asset(c.name);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message, c.want);
  }
}

TEST(Asset, NamesEveryEntry) {
  std::vector<std::string> names = kTable.AssetNames();
  EXPECT_EQ(names, (std::vector<std::string>{"dir/sub/plain.txt", "bad/header", "bad/checksum",
                                             "bad/length", "bad/broken-off", "bad/empty"}));
}

TEST(ParseCatalogue, ReadsEntriesAndRejectsOtherShapes) {
  auto good = ParseCatalogue(
      R"([{"id":"A {{.X}}\n","translation":"Ä {{.X}}\n"},{"translation":"b","id":"B"}])");
  ASSERT_TRUE(good.ok()) << good.error().message;
  ASSERT_EQ(good->size(), 2u);
  EXPECT_EQ((*good)[0].id, "A {{.X}}\n");
  EXPECT_EQ((*good)[0].translation, "Ä {{.X}}\n");
  EXPECT_EQ((*good)[1].id, "B");
  EXPECT_EQ((*good)[1].translation, "b");

  struct Case {
    const char* name;
    const char* json;
    const char* want_part;
  };
  const Case cases[] = {
      {"no JSON", "not json", "parse error"},
      {"cut off", R"([{"id":"A")", "parse error"},
      {"an object", R"({"id":"A","translation":"a"})", "not an array"},
      {"an entry that is no object", R"(["A"])", "catalogue entry 0: not an object"},
      {"no translation", R"([{"id":"A"}])", "catalogue entry 0: \"translation\""},
      {"a number for an id", R"([{"id":"A","translation":"a"},{"id":1,"translation":"b"}])",
       "catalogue entry 1: \"id\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = ParseCatalogue(c.json);
    ASSERT_FALSE(got.ok());
    EXPECT_NE(got.error().message.find(c.want_part), std::string::npos) << got.error().message;
  }
}

}  // namespace
}  // namespace platform::assets
