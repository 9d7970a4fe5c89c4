#include "plugin/i18n/detection/detection.h"

#include <string>

#include "platform/os/environment.h"

namespace plugin::i18n::detection {

namespace {

// The locale name less its encoding and modifier: "de_DE" for "de_DE.UTF-8@euro".
std::string SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string locale = platform::os::GetEnvOrEmpty(name);
    if (locale.empty()) continue;
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    return locale;
  }
  return {};
}

}  // namespace

std::string OSLocaleDetector::DetectLocale() const {
  std::string locale = SystemLocale();
  for (char& c : locale) {
    if (c == '_') c = '-';
  }
  return locale;
}

std::string OSLocaleDetector::DetectLanguage() const {
  std::string_view locale = SystemLocale();
  return std::string(locale.substr(0, locale.find_first_of("-_")));
}

}  // namespace plugin::i18n::detection
