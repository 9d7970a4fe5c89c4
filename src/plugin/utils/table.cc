/*
 * Gathers rows of text and prints them through the UI's table. DetailTable only stores label and
 * value pairs; PrintTable is where cells are escaped, so rows are kept raw until then.
 */
#include "plugin/utils/table.h"

#include <utility>

#include "platform/text/printf.h"

namespace plugin::utils {

void DetailTable::Add(const std::string& label, std::string value) {
  rows_.push_back({label, std::move(value)});
}

void DetailTable::AddSeries(const std::string& label, std::vector<std::string> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    Add(i == 0 ? label : std::string(), std::move(values[i]));
  }
}

// The two empty headers match the two cells of each row. The rows are not used up by printing.
void DetailTable::Print(UI& ui) const { PrintTable(ui, {"", ""}, rows_); }

void PrintTable(UI& ui, std::vector<std::string> headers,
                const std::vector<std::vector<std::string>>& rows) {
  std::unique_ptr<sdk::cirrane::terminal::Table> table = ui.Table(std::move(headers));
  for (const std::vector<std::string>& row : rows) {
    // The escaped cells are a fresh copy, as the caller's rows are const.
    std::vector<std::string> cells;
    cells.reserve(row.size());
    // A line feed stays: the table spreads such a cell over several lines.
    for (const std::string& cell : row) {
      cells.push_back(platform::text::EscapeControls(cell, "\n"));
    }
    table->Add(std::move(cells));
  }
  table->Print();
}

}  // namespace plugin::utils
