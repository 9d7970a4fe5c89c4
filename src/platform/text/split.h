// Cutting a text at a separator.
#pragma once

#include <string_view>
#include <vector>

namespace platform::text {

// The parts of `text` between the separators, empty ones kept: "" gives one empty part, and a
// separator at either end gives an empty part there. The parts view into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace platform::text
