#include <windows.h>

#include <string>

#include "platform/os/wide.h"
#include "plugin/i18n/detection/system_locale.h"

namespace plugin::i18n::detection {

// The user's locale as Windows names it ("de-DE", "zh-TW"); the environment's LANG, which some
// shells set, is not Windows' choice.
std::string SystemLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const int n = ::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  if (n <= 1) return {};
  return platform::os::Narrow(std::wstring_view(name, static_cast<std::size_t>(n - 1)));
}

}  // namespace plugin::i18n::detection
