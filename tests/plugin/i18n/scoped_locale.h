// The plug-in's texts in a chosen locale for one scope.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plugin/i18n/detection/detection.h"
#include "plugin/i18n/i18n.h"

namespace support {

// The plug-in's texts, and the table labels made from them, speak `locale` while it lives and
// en_US, as at the start of the process, afterwards.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& locale = "en_US") {
    auto translate = plugin::i18n::Init(locale, plugin::i18n::detection::OSLocaleDetector());
    EXPECT_TRUE(translate.ok()) << locale << ": " << translate.error().message;
    if (translate.ok()) plugin::i18n::SetT(*translate);
  }
  ~ScopedLocale() { plugin::i18n::SetT(sdk::i18n::Translator("en_US")); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
};

}  // namespace support
