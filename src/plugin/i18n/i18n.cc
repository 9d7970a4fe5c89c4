#include "plugin/i18n/i18n.h"

namespace plugin::i18n {

// Stand-in until the catalogues land: every id is its own English text.
std::string T(std::string_view id) { return std::string(id); }
std::string T(std::string_view id, const Fields&) { return std::string(id); }

}  // namespace plugin::i18n
