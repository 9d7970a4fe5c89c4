// What the operating system says about the user's language.
#pragma once

#include <string>

namespace plugin::i18n::detection {

class Detector {
 public:
  virtual ~Detector() = default;
  // The language part of the locale ("de" for de-DE), "" when the system does not tell.
  virtual std::string DetectLanguage() const = 0;
  // Language and region ("de-DE", "zh-TW"), "" when the system does not tell.
  virtual std::string DetectLocale() const = 0;
};

// Reads the user's locale as the system names it: on POSIX systems the locale the C library would
// use for messages, the first non-empty of LC_ALL, LC_MESSAGES and LANG ("C" and "POSIX" name no
// language); on Windows the user's default locale.
class OSLocaleDetector : public Detector {
 public:
  std::string DetectLanguage() const override;
  std::string DetectLocale() const override;
};

}  // namespace plugin::i18n::detection
