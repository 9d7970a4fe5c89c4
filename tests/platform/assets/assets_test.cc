/*
 * Looks up embedded catalogues by path, checks what they hold, and feeds JSON texts straight to
 * the parser. The lookups go through one shared table that the build fills from test files; the
 * parser test bypasses it and uses literals. Missing assets and malformed JSON come back as error
 * results, so the tests check ok() before they read a value. A missing id is no error and gives an
 * empty text.
 */
#include "platform/assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/catalogue.h"
#include "platform/assets/testdata.h"

namespace platform::assets {
namespace {

using namespace std::string_literals;  // texts with a NUL in them

const Table& kTable = testdata::Table();

// ASSERT cannot be used in a function that returns a value, so a failed lookup is recorded with
// EXPECT and an empty catalogue is returned in place of reading a missing one.
Catalogue Odd() {
  auto got = kTable.Asset("testdata/odd.all.json");
  EXPECT_TRUE(got.ok()) << got.error().message;
  return got.ok() ? *got : Catalogue();
}

TEST(Asset, FindsACatalogueByExactPathWithEitherSeparator) {
  struct Case {
    const char* name;
    const char* error;  // "" when found
  };
  const Case cases[] = {
      {"testdata/odd.all.json", ""},
      {"testdata\\odd.all.json", ""},
      {"testdata/ODD.all.json", "Asset testdata/ODD.all.json not found"},
      // The name as the caller passed it, before the backslashes were turned.
      {"testdata\\missing.all.json", "Asset testdata\\missing.all.json not found"},
      {"/testdata/odd.all.json", "Asset /testdata/odd.all.json not found"},
      {"testdata/odd.all", "Asset testdata/odd.all not found"},
      {"", "Asset  not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = kTable.Asset(c.name);
    if (*c.error == '\0') {
      ASSERT_TRUE(got.ok()) << got.error().message;
      // Compared with the catalogue found under the slash path, so the backslash spelling has to
      // lead to the same one.
      EXPECT_TRUE(got->SameAs(Odd()));
    } else {
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.error().message, c.error);
    }
  }
  std::vector<std::string> names = kTable.AssetNames();
  // Sorted here so that the test does not depend on the order in which the table gives its names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"testdata/empty.all.json", "testdata/odd.all.json"}));
}

// The source holds its entries out of order, one id twice with two texts, one twice with an empty
// second text, one with an empty text only, and texts that a C++ literal must escape.
TEST(Catalogue, HoldsItsSourceInByteOrderWithTheLaterTextAndNoEmptyOne) {
  // The s suffix keeps a text whole past its NUL; built from a plain literal it would end there.
  // Bytes decide the order, so capitals come before small letters and Ü, whose first byte is above
  // ASCII, comes last.
  const std::vector<std::pair<std::string, std::string>> want = {
      // Octal escapes take three digits at most: "\0012" is U+0001 and "2".
      {"Controls \001\0012\037\1777 NUL \0007"s, "Steuerzeichen \001\0012\037\1777 NUL \0007"s},
      {"Line\r\nbreak\n", "Zeilen\r\numbruch\n"},
      {"No trigraphs ?\?= ?\?/ ?\?' ?\?\?", "Keine Trigraphen ?\?= ?\?/ ?\?' ?\?\?"},
      {"Quote \" backslash \\ tab \t", "Anführung \" Rückstrich \\ Tab \t"},
      {"b", "later"},
      {"c", "kept"},
      {"Ünïcödé", "ß 日本語 🙂"},
  };
  const Catalogue odd = Odd();
  std::vector<std::pair<std::string, std::string>> got;
  for (std::size_t i = 0; i < odd.size(); ++i) {
    got.emplace_back(odd[i].id, odd[i].translation);
  }
  // Order and count are compared too, so a second entry for a repeated id or one with an empty
  // text would show up.
  EXPECT_EQ(got, want);
  for (const auto& [id, translation] : want) {
    EXPECT_EQ(odd.Find(id), translation) << testing::PrintToString(id);
  }
}

TEST(Catalogue, FindsNothingForAnIdItLacks) {
  const Catalogue odd = Odd();
  // Near misses among them: B differs from b in case, Quote is only the start of an id, and "b "
  // adds a space to one.
  for (std::string_view id : {"", "a", "B", "Quote", "b ", "Ünïcödé!", "zz"}) {
    EXPECT_EQ(odd.Find(id), "") << testing::PrintToString(id);
  }
  auto empty = kTable.Asset("testdata/empty.all.json");
  ASSERT_TRUE(empty.ok()) << empty.error().message;
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_EQ(empty->Find("b"), "");
  EXPECT_EQ(Catalogue().Find("b"), "");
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
    // A part of the message is enough. Column 15 in the cut text is just past its 14 characters,
    // where the closing quote is missing.
    const char* want_part;
  };
  const Case cases[] = {
      {"no JSON", "not json", "parse error"},
      {"cut off", R"([{"id":"A")", "parse error"},
      {"cut inside a text", R"([{"id":"Secret)",
       "parse error at line 1, column 15: syntax error while parsing value - invalid string: "
       "missing closing quote"},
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
    // The text's own bytes are no part of a report.
    EXPECT_EQ(got.error().message.find("Secret"), std::string::npos) << got.error().message;
  }
}

}  // namespace
}  // namespace platform::assets
