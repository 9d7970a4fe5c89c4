// Cutting a text at a separator, and putting one text in the place of another throughout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// The parts of `text` between the separators, empty ones kept: "" gives one empty part, and a
// separator at either end gives an empty part there. The parts view into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// `text` with every occurrence of `from` replaced by `to`, scanning on after each replacement, so
// that `to` is never searched again; an empty `from` replaces nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace platform::text
