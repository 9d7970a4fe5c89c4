/*
 * Runs the detector against controlled values of the three locale variables and compares the
 * locale tag and the language it reports. A guard object changes the real process environment for
 * each row and restores it when the row ends, so rows do not affect each other. The environment is
 * shared by the whole process, so nothing else may read or change it meanwhile.
 */
#include "plugin/i18n/detection/detection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace plugin::i18n::detection {
namespace {

constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one case and puts the process's own back afterwards.
class LocaleEnv {
 public:
  explicit LocaleEnv(const std::map<std::string, std::string>& values) {
    for (const char* name : kVariables) {
      const char* old = std::getenv(name);
      // The text is copied before the variable is changed, because the pointer from getenv may not
      // survive a later setenv or unsetenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      auto it = values.find(name);
      if (it == values.end()) {
        unsetenv(name);
      } else {
        // The 1 lets setenv replace a value that is already there; with 0 an inherited LANG would
        // win over the row's.
        setenv(name, it->second.c_str(), 1);
      }
    }
  }
  ~LocaleEnv() {
    for (const auto& [name, value] : saved_) {
      // A variable that was unset is removed again and not set to "", which would be a different
      // state.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(OSLocaleDetector, ReadsTheMessagesLocaleOfTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* want_locale;
    const char* want_language;
  };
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
    // Declared ahead of the detector, so the row's variables are in place before it is built and
    // until after it is gone.
    LocaleEnv env(c.env);
    OSLocaleDetector detector;
    EXPECT_EQ(detector.DetectLocale(), c.want_locale);
    EXPECT_EQ(detector.DetectLanguage(), c.want_language);
  }
}

}  // namespace
}  // namespace plugin::i18n::detection
