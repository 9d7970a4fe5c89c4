/*
 * Each method asks SystemLocale() afresh and reshapes the answer: "de_DE" becomes "de-DE" or "de",
 * and an empty answer stays empty in both.
 */
#include "plugin/i18n/detection/detection.h"

#include <string>

#include "plugin/i18n/detection/system_locale.h"

namespace plugin::i18n::detection {

std::string OSLocaleDetector::DetectLocale() const {
  std::string locale = SystemLocale();
  for (char& c : locale) {
    if (c == '_') c = '-';
  }
  return locale;
}

std::string OSLocaleDetector::DetectLanguage() const {
  const std::string locale = SystemLocale();
  return locale.substr(0, locale.find_first_of("-_"));
}

}  // namespace plugin::i18n::detection
