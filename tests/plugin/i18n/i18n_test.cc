/*
 * Checks how the plug-in picks its language and turns message ids into text. The tests go from the
 * choice of a locale name, through loading the catalogue of that name, to lookups and template
 * filling. A fake detector stands in for the operating system's locale, so the choice does not
 * depend on the machine. The last test goes through the process-wide translator, which a
 * ScopedLocale has to set first.
 */
#include "plugin/i18n/i18n.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/catalogue.h"
#include "plugin/i18n/scoped_locale.h"
#include "support/catalogue.h"

namespace plugin::i18n {
namespace {

// Returns fixed answers, so a row can pair a locale and a language that need not agree, such as an
// empty locale with "IT".
class FakeDetector : public detection::Detector {
 public:
  FakeDetector(std::string locale, std::string language)
      : locale_(std::move(locale)), language_(std::move(language)) {}
  std::string DetectLanguage() const override { return language_; }
  std::string DetectLocale() const override { return locale_; }

 private:
  std::string locale_, language_;
};

// Fixes the resource directory, so that a test names only the locale.
std::vector<platform::assets::Message> SourceCatalogue(const std::string& locale) {
  return support::SourceCatalogue("plugin/i18n/resources", locale);
}

TEST(DetermineLocale, PrefersTheConfiguredThenTheDetectedLocaleThenItsLanguage) {
  struct Case {
    const char* configured;
    const char* detected_locale;
    const char* detected_language;
    const char* want;
  };
  // The order is the configured value, the detected locale, its language, then en_US. For "pt-PT"
  // no locale matches, so the language pt leads to pt_BR; for "nl-NL" neither matches and en_US is
  // left. Matching ignores case and takes dashes or underscores: "EN-us" gives en_US and "ko_KR"
  // stays ko_KR.
  const Case cases[] = {
      {"fr_FR", "de-DE", "de", "fr_FR"},
      {"fr-FR", "de-DE", "de", "fr-FR"},  // as stored: no check, no normalisation
      {"xx", "", "", "xx"},
      {"", "de-DE", "de", "de_DE"},
      {"", "EN-us", "EN", "en_US"},
      {"", "zh-hans", "zh", "zh_Hans"},
      {"", "zh-Hant", "zh", "zh_Hant"},
      {"", "zh-HK", "zh", "zh_Hant"},
      {"", "zh-TW", "zh", "zh_Hant"},
      {"", "zh-SG", "zh", "zh_Hans"},
      {"", "zh-CN", "zh", "zh_Hans"},
      {"", "zh-MO", "zh", "zh_Hans"},  // by its language
      {"", "zh-Hans-CN", "zh", "zh_Hans"},
      {"", "pt-PT", "pt", "pt_BR"},
      {"", "de-AT", "de", "de_DE"},
      {"", "ja-JP", "ja", "ja_JP"},
      {"", "ko_KR", "ko", "ko_KR"},
      {"", "nl-NL", "nl", "en_US"},
      {"", "", "IT", "it_IT"},
      {"", "fra-FR", "fra", "en_US"},  // a language of three letters matches nothing
      {"", "", "", "en_US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configured) + " | " + c.detected_locale);
    EXPECT_EQ(DetermineLocale(c.configured, FakeDetector(c.detected_locale, c.detected_language)),
              c.want);
  }
}

TEST(LangOfLocale, IsTheFirstTwoCharacters) {
  EXPECT_EQ(LangOfLocale("zh_Hans"), "zh");
  EXPECT_EQ(LangOfLocale("pt"), "pt");
  // Text shorter than two characters gives the empty string, not the one character there is.
  EXPECT_EQ(LangOfLocale("x"), "");
  EXPECT_EQ(LangOfLocale(""), "");
}

TEST(Init, FailsForAConfiguredLocaleWithoutACatalogue) {
  // Each of these is close to a real name or plain unknown, and none is corrected. The detector
  // offers a usable "de-DE", yet a configured value is never replaced by it, so the error names
  // the configured one.
  for (const char* configured : {"fr-FR", "de_de", "xx", "en-US"}) {
    SCOPED_TRACE(configured);
    auto got = Init(configured, FakeDetector("de-DE", "de"));
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message,
              "Asset plugin/i18n/resources/" + std::string(configured) + ".all.json not found");
  }
}

TEST(Init, TranslatesThroughTheChosenCatalogue) {
  const auto french = SourceCatalogue("fr_FR");
  ASSERT_FALSE(french.empty());
  // The empty value leaves the choice to the detector: "fr-CA" has no match of its own, so its
  // language fr leads to fr_FR, the same catalogue as the configured row.
  for (const char* configured : {"fr_FR", ""}) {
    SCOPED_TRACE(configured);
    auto got = Init(configured, FakeDetector("fr-CA", "fr"));
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(got->locale(), "fr_FR");
    for (const auto& m : french) {
      // Texts with placeholders are skipped, because a lookup without fields would fill them with
      // "<no value>" and differ from the raw translation.
      if (m.translation.find("{{") != std::string::npos) continue;
      EXPECT_EQ((*got)(m.id), m.translation);
    }
  }
}

TEST(T, ReturnsAMissingIdUnfilledAndFillsFoundTemplates) {
  const support::ScopedLocale german("de_DE");
  constexpr std::string_view kId = "Not logged in. Use '{{.Command}}' to log in.";
  const std::string want = support::SourceText("plugin/i18n/resources", "de_DE", kId);
  // The helper below relies on this: replace throws when find has returned npos.
  ASSERT_NE(want.find("{{.Command}}"), std::string::npos);
  auto with = [&](std::string_view value) {
    std::string text = want;
    // 12 is the length of "{{.Command}}": two braces, a dot, seven letters and two braces.
    return text.replace(text.find("{{.Command}}"), 12, value);
  };
  EXPECT_EQ(T(kId, {{"Command", "nimbrel login"}}), with("nimbrel login"));
  // A field the template does not use is ignored, and the one it lacks is filled with "<no
  // value>".
  EXPECT_EQ(T(kId, {{"Other", "x"}}), with("<no value>"));
  EXPECT_EQ(T(kId), with("<no value>"));
  // An id without a translation comes back as it is, its placeholder unfilled even though Name is
  // given.
  EXPECT_EQ(T("No such text for {{.Name}}", {{"Name", "Ada"}}), "No such text for {{.Name}}");
  EXPECT_EQ(T("No such text"), "No such text");
}

}  // namespace
}  // namespace plugin::i18n
