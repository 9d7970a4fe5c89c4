/*
 * Collects rows and writes them as aligned columns in a single write. Add only stores rows; Print
 * measures them together with the headers, pads every line to the widths found and then drops the
 * rows. The widths persist between prints and only grow, so later batches keep at least the
 * earlier widths, while lines already written stay as they were.
 */
#include "sdk/cirrane/terminal/table.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/terminal.h"
#include "platform/text/split.h"
#include "sdk/cirrane/terminal/color.h"

namespace sdk::cirrane::terminal {
namespace {

constexpr std::string_view kColumnGap = "   ";

std::size_t MeasuredWidth(std::string_view cell) {
  return static_cast<std::size_t>(platform::terminal::DisplayWidth(Decolorize(cell)));
}

}  // namespace

// maxSizes_ is sized from the member headers_, since the parameter has been moved from by then;
// this relies on headers_ being declared first. The writer is kept by reference and must outlive
// the table.
PrintableTable::PrintableTable(platform::terminal::Writer& writer, std::vector<std::string> headers)
    : writer_(writer), headers_(std::move(headers)), maxSizes_(headers_.size(), 0) {}

void PrintableTable::Add(std::vector<std::string> cells) {
  std::vector<std::vector<std::string_view>> columns;
  std::size_t height = 0;
  for (const std::string& cell : cells) {
    columns.push_back(platform::text::Split(cell, '\n'));
    height = std::max(height, columns.back().size());
  }
  // Shorter cells are filled with empty text: {"a\nb", "c"} becomes the rows {"a", "c"} and {"b",
  // ""}.
  for (std::size_t k = 0; k < height; ++k) {
    std::vector<std::string>& row = rows_.emplace_back();
    for (const auto& lines : columns) row.emplace_back(k < lines.size() ? lines[k] : "");
  }
}

void PrintableTable::Print() {
  auto measure = [this](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size() && i < maxSizes_.size(); ++i) {
      maxSizes_[i] = std::max(maxSizes_[i], MeasuredWidth(cells[i]));
    }
  };
  for (const auto& row : rows_) measure(row);
  // Must come before any line is built, because the header line is padded to the widest row below
  // it.
  measure(headers_);

  std::string out;
  if (!headerPrinted_) {
    AppendLine(out, headers_, true);
    headerPrinted_ = true;
  }
  for (const auto& row : rows_) AppendLine(out, row, false);
  rows_.clear();
  if (!out.empty()) (void)writer_.Write(out);
}

void PrintableTable::AppendLine(std::string& out, const std::vector<std::string>& cells,
                                bool header) const {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string text = header   ? HeaderColor(cells[i])
                             : i == 0 ? TableContentHeaderColor(cells[i])
                                      : cells[i];
    out += text;
    // The last column is never padded; cells beyond the headers have no width to pad to.
    if (i + 1 < headers_.size()) {
      // Measured without colour sequences: in a column of width 6, "ab" gets 4 spaces, then the
      // gap of 3.
      const std::size_t width = MeasuredWidth(text);
      if (width < maxSizes_[i]) out.append(maxSizes_[i] - width, ' ');
    }
    out += kColumnGap;
  }
  out += '\n';
}

std::unique_ptr<Table> NewTable(platform::terminal::Writer& writer,
                                std::vector<std::string> headers) {
  return std::make_unique<PrintableTable>(writer, std::move(headers));
}

}  // namespace sdk::cirrane::terminal
