/*
 * Checks how the user's locale is read from the environment: LC_ALL comes before LC_MESSAGES,
 * which comes before LANG, and the winner is turned into a dashed tag and its language. Each row
 * passes through LocaleVariables into a ScopedEnv, which must be alive while the detector is asked
 * for both answers.
 */
#include "plugin/i18n/detection/detection.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace plugin::i18n::detection {
namespace {

// The case's locale variables, the others unset.
std::map<std::string, std::optional<std::string>> LocaleVariables(
    const std::map<std::string, std::string>& set) {
  std::map<std::string, std::optional<std::string>> all;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto it = set.find(name);
    // A name the row leaves out is still listed, as nullopt, so a value inherited from the shell
    // is covered too. An empty string stays a value: LC_ALL="" is a different case from no LC_ALL.
    all[name] = it == set.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  return all;
}

TEST(OSLocaleDetector, ReadsTheMessagesLocaleOfTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* want_locale;
    const char* want_language;
  };
  // C.UTF-8 in LC_ALL ends the search: LANG=de_DE is not consulted, and both answers are empty.
  const Case cases[] = {
      {"LANG with an encoding", {{"LANG", "de_DE.UTF-8"}}, "de-DE", "de"},
      {"LC_ALL wins",
       {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}},
       "fr-FR",
       "fr"},
      {"an empty LC_ALL counts as unset",
       {{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.eucJP"}, {"LANG", "de_DE"}},
       "ja-JP",
       "ja"},
      {"a modifier", {{"LANG", "sr_RS@latin"}}, "sr-RS", "sr"},
      {"a language alone", {{"LANG", "pt"}}, "pt", "pt"},
      {"dashes", {{"LANG", "zh-Hant-TW"}}, "zh-Hant-TW", "zh"},
      {"C names no language", {{"LANG", "C"}}, "", ""},
      {"C.UTF-8 names none either", {{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE"}}, "", ""},
      {"POSIX", {{"LANG", "POSIX"}}, "", ""},
      {"nothing set", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedEnv env(LocaleVariables(c.env));
    OSLocaleDetector detector;
    EXPECT_EQ(detector.DetectLocale(), c.want_locale);
    EXPECT_EQ(detector.DetectLanguage(), c.want_language);
  }
}

}  // namespace
}  // namespace plugin::i18n::detection
