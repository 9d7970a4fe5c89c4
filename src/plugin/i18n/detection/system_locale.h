// The locale that the operating system names for the user, read the system's own way.
#pragma once

#include <string>

namespace plugin::i18n::detection {

// Language and region as the system writes them ("de_DE", "de-DE"), less any encoding or
// modifier; "" when the system names no language.
std::string SystemLocale();

}  // namespace plugin::i18n::detection
