#include "platform/cli/columns.h"

#include <algorithm>
#include <vector>

#include "platform/text/split.h"
#include "platform/unicode/utf8.h"

namespace platform::cli {

namespace {

// Characters of `text`; an invalid byte counts as one.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += unicode::DecodeAt(text, pos).length;
  return count;
}

}  // namespace

std::string AlignColumns(std::string_view text, int padding) {
  std::vector<std::vector<std::string_view>> lines;
  for (std::string_view line : platform::text::Split(text, '\n')) {
    lines.push_back(platform::text::Split(line, '\t'));
  }

  // widths[l][c]: the padded width of cell c of line l, for every cell that a tab ends.
  std::vector<std::vector<std::size_t>> widths(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) widths[l].resize(lines[l].size() - 1);
  // Lines that have a tab-ended cell in column c and neighbour each other share its width.
  for (std::size_t column = 0;; ++column) {
    bool any = false;
    for (std::size_t first = 0; first < lines.size();) {
      if (widths[first].size() <= column) {
        ++first;
        continue;
      }
      any = true;
      std::size_t last = first, widest = 0;
      for (; last < lines.size() && widths[last].size() > column; ++last) {
        widest = std::max(widest, CharacterCount(lines[last][column]));
      }
      for (std::size_t l = first; l < last; ++l) {
        widths[l][column] = widest + static_cast<std::size_t>(padding);
      }
      first = last;
    }
    if (!any) break;
  }

  std::string out;
  out.reserve(text.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) out += '\n';
    for (std::size_t c = 0; c < lines[l].size(); ++c) {
      out += lines[l][c];
      if (c < widths[l].size()) out.append(widths[l][c] - CharacterCount(lines[l][c]), ' ');
    }
  }
  return out;
}

}  // namespace platform::cli
