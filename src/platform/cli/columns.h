// Aligns tab-separated cells into columns, as the help lists are printed.
#pragma once

#include <string>
#include <string_view>

namespace platform::cli {

// Each tab ends a cell. In every run of neighbouring lines that have a cell in a column, the cells
// of that column are padded with blanks to the widest of them (counted in characters) plus
// `padding`. A line's text after its last tab is never padded.
std::string AlignColumns(std::string_view text, int padding = 2);

}  // namespace platform::cli
