/*
 * Checks the choice of a catalogue for a list of locale sources, the texts that T then returns,
 * and the filling of templates. FindTranslator reports a failure to its caller, while Tfunc ends
 * the process; SetT makes the translator it is given the one behind T. That translator and the
 * texts added by AddMessages outlive a single call, so a test that changes them either puts
 * English back or uses a locale name of its own.
 */
#include "sdk/i18n/i18n.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/catalogue.h"
#include "sdk/resources/resources.h"
#include "support/catalogue.h"

namespace sdk::i18n {
namespace {

// The text of `id` in the SDK's catalogue source of `locale`.
std::string SourceText(const std::string& locale, std::string_view id) {
  return support::SourceText("sdk/i18n/resources", locale, id);
}

TEST(Tfunc, PicksTheFirstSourceThatACatalogueServes) {
  struct Case {
    std::vector<std::string_view> sources;
    const char* want;
  };
  // Sources are tried in order, and en_US serves when none fits. Case, hyphen or underscore, and a
  // suffix such as .UTF-8 make no difference; zh_TW and zh-HK lead to zh_Hant, zh_CN to zh_Hans.
  // An empty or unknown source is passed over, so {"xx", "fr_FR"} gives fr_FR. A source may also
  // be a list with weights, as in the ko-KR case.
  const Case cases[] = {
      {{"de_DE"}, "de_DE"},        {{"de_AT"}, "de_DE"},  // through the candidate de
      {{"de_DE.UTF-8"}, "de_DE"},  {{"zh_TW"}, "zh_Hant"},
      {{"zh-HK"}, "zh_Hant"},      {{"zh_CN"}, "zh_Hans"},
      {{"zh_Hant"}, "zh_Hant"},    {{"pt"}, "pt_BR"},
      {{"ja"}, "ja_JP"},           {{"en-GB"}, "en_US"},
      {{"en_US"}, "en_US"},        {{""}, "en_US"},
      {{"xx"}, "en_US"},           {{"xx", "fr_FR"}, "fr_FR"},
      {{"", "it_IT"}, "it_IT"},    {{"en_US", "fr_FR"}, "en_US"},  // en_US ends the search at once
      {{"xx-de"}, "en_US"},  // a language no catalogue speaks is dropped whole
      {{"q=0.9, ko-KR"}, "ko_KR"}, {{}, "en_US"},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, and the last case has no sources.
    SCOPED_TRACE(c.sources.empty() ? "(none)" : std::string(c.sources.front()));
    auto got = FindTranslator(resources::Table(), c.sources);
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(got->locale(), c.want);
    // Comparing with the catalogue source shows that the texts belong to the locale that was
    // reported.
    EXPECT_EQ((*got)("FAILED"), SourceText(c.want, "FAILED"));
  }
}

TEST(Tfunc, SwitchesEveryLaterText) {
  SetT(Tfunc({"ja_JP"}));
  EXPECT_EQ(T("OK"), SourceText("ja_JP", "OK"));
  EXPECT_EQ(T("Please enter a number between 1 to {{.Count}}.", {{"Count", "3"}}),
            "1 から 3 までの番号を入力してください。");
  // No catalogue holds it, so it stays English everywhere.
  EXPECT_EQ(T("Invalid grant type: "), "Invalid grant type: ");
  // Puts T back to English; without this, tests that run later in the same process would get
  // Japanese texts.
  InitAtStart();
  EXPECT_EQ(T("REQUEST:"), "REQUEST:");
}

TEST(Tfunc, NormalizesLocaleKeys) {
  // Keys are lower case with hyphens, so a lookup in the map below has to use a normalized name:
  // "de-de" finds the asset of de_DE.
  EXPECT_EQ(normalizeLocale("zh_Hans"), "zh-hans");
  auto locales = supportedLocales(resources::Table());
  EXPECT_EQ(locales.at("de-de"), "i18n/resources/de_DE.all.json");
  EXPECT_EQ(locales.at("zh-hant"), "i18n/resources/zh_Hant.all.json");
}

// "not json", gzip-compressed, and a stream with a broken header.
constexpr unsigned char kNotJson[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03,
                                      0xcb, 0xcb, 0x2f, 0x51, 0xc8, 0x2a, 0xce, 0xcf, 0x03, 0x00,
                                      0x66, 0xcb, 0x8c, 0xc6, 0x08, 0x00, 0x00, 0x00};
constexpr unsigned char kCorrupt[] = {0x1f, 0x00, 0x08, 0x00};
// The two entries fail at different stages: de_DE can't be unpacked, while fr_FR unpacks well but
// isn't JSON. Each stage has its own message.
constexpr platform::assets::Entry kBroken[] = {{"i18n/resources/de_DE.all.json", kCorrupt},
                                               {"i18n/resources/fr_FR.all.json", kNotJson}};

TEST(TfuncDeathTest, StopsWhenACatalogueCannotBeLoaded) {
  constexpr platform::assets::Table table(kBroken);
  // The span covers the lambda's own parameter, which lives until Tfunc returns or the process
  // ends.
  auto stop_for = [&](std::string_view source) { Tfunc(table, std::span(&source, 1)); };
  // EXPECT_EXIT runs the call in a child process and matches what it writes to stderr. The source
  // "de" is resolved to de_DE before loading, hence the full name in the message.
  EXPECT_EXIT(stop_for("de"), testing::ExitedWithCode(2),
              "^Could not load asset 'i18n/resources/de_DE.all.json': Asset "
              "i18n/resources/de_DE.all.json can't read by error: Read "
              "\"i18n/resources/de_DE.all.json\": incorrect header check\n$");
  EXPECT_EXIT(stop_for("fr_FR"), testing::ExitedWithCode(2),
              "^Could not load translations 'i18n/resources/fr_FR.all.json': .*parse error");
}

TEST(Translator, FillsFoundTemplatesAndLeavesMissingIdsAlone) {
  const platform::assets::Message messages[] = {
      {"Hello {{.Name}}, {{.Count}} left", "Hallo {{.Name}}, noch {{.Count}}"},
      {"Plain", "Schlicht {{not a field}}"},
      {"Plain too", "Nur Text"},
      {"Emptied", ""},
  };
  // The locale name is made up, so these texts don't mix with those of a real catalogue.
  AddMessages("xx_TEST", messages);
  const Translator t("xx_TEST");
  struct Case {
    const char* id;
    Fields fields;
    const char* want;
  };
  // A found text has its {{.Name}} fields filled, and a field without a value becomes <no value>.
  // Braces that don't form a field stay as written. An empty translation counts as missing, and a
  // missing id comes back unfilled even when fields are given.
  const Case cases[] = {
      {"Hello {{.Name}}, {{.Count}} left", {{"Name", "Ada"}, {"Count", "3"}}, "Hallo Ada, noch 3"},
      {"Hello {{.Name}}, {{.Count}} left", {{"Name", "Ada"}}, "Hallo Ada, noch <no value>"},
      {"Hello {{.Name}}, {{.Count}} left", {}, "Hallo <no value>, noch <no value>"},
      // A value is never read as a template in its turn.
      {"Hello {{.Name}}, {{.Count}} left",
       {{"Name", "{{.Count}}"}, {"Count", "%s"}},
       "Hallo {{.Count}}, noch %s"},
      {"Plain", {}, "Schlicht {{not a field}}"},
      {"Plain too", {{"Name", "x"}}, "Nur Text"},
      {"Emptied", {}, "Emptied"},
      {"Missing {{.Name}}", {{"Name", "Ada"}}, "Missing {{.Name}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(t(c.id, c.fields), c.want);
  }
  EXPECT_EQ(Translator("no_SUCH")("Plain"), "Plain");
}

TEST(Translator, LaterTextsReplaceEarlierOnes) {
  const platform::assets::Message first[] = {{"A", "first"}, {"B", "first"}};
  // Texts are replaced id by id, and an empty one replaces nothing: A becomes "second", while B
  // keeps "first".
  const platform::assets::Message second[] = {{"A", "second"}, {"B", ""}};
  AddMessages("yy_TEST", first);
  AddMessages("yy_TEST", second);
  const Translator t("yy_TEST");
  EXPECT_EQ(t("A"), "second");
  EXPECT_EQ(t("B"), "first");
}

}  // namespace
}  // namespace sdk::i18n
