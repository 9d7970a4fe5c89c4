#include <gtest/gtest.h>

#include <string>

#include "plugin/i18n/detection/detection.h"
#include "support/scoped_env.h"

namespace plugin::i18n::detection {
namespace {

// Windows' own choice decides: the locale variables that a POSIX shell puts in the environment
// are not Windows' locale. (Under Wine, Windows' locale is the one Wine was started in.)
TEST(OSLocaleDetector, TakesWindowsLocaleAndNotTheEnvironments) {
  const OSLocaleDetector detector;
  const std::string locale = detector.DetectLocale();
  const std::string language = detector.DetectLanguage();
  ASSERT_NE(locale, "ko-KR") << "the row needs a system locale other than Korean";
  EXPECT_EQ(language, locale.substr(0, locale.find('-')));
  const support::ScopedEnv env{
      {"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "ko_KR.UTF-8"}};
  EXPECT_EQ(detector.DetectLocale(), locale);
  EXPECT_EQ(detector.DetectLanguage(), language);
}

}  // namespace
}  // namespace plugin::i18n::detection
