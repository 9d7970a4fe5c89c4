// The translation catalogues as they stand in the sources, for tests that compare against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/catalogue.h"

namespace support {

// The messages of src/<dir>/<locale>.all.json; a file that does not parse fails the test and
// gives none.
std::vector<platform::assets::Message> SourceCatalogue(std::string_view dir,
                                                       std::string_view locale);

// The translation of `id` in that catalogue; an id it lacks fails the test and gives "".
std::string SourceText(std::string_view dir, std::string_view locale, std::string_view id);

}  // namespace support
