#include <string>

#include "platform/os/environment.h"
#include "plugin/i18n/detection/system_locale.h"

namespace plugin::i18n::detection {

// The locale the C library would use for messages, less its encoding and modifier: "de_DE" for
// "de_DE.UTF-8@euro".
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

}  // namespace plugin::i18n::detection
