// The tables of the command handlers: a list table of records by declared columns, and a detail
// table of label and value rows. Every cell passes through EscapeControls on its way out, so that
// text from the API (names, IDs, messages) is shown as data and cannot drive the terminal.
//
// Labels are the members of a package's `Labels` record, which translates them all once, the
// first time one is shown; `L::Get()` gives that record. Columns and rows name a member:
//
//   constexpr Column<models::Key, Labels> kKeyColumns[] = {
//       {&Labels::ID, [](const models::Key& k) { return k.ID; }},
//       {&Labels::Length, [](const models::Key& k) { return I32toa(k.Length); }},
//   };
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "models/date_time.h"
#include "plugin/utils/utils.h"
#include "sdk/cirrane/terminal/ui.h"

namespace plugin::utils {

using sdk::cirrane::terminal::UI;

// The cell of a time: HumanizeDate of its text form.
inline std::string HumanizeDate(const models::DateTime& time) {
  return HumanizeDate(models::FormatDateTime(time));
}

// One column of a list table: its label and how a record fills its cell.
template <class R, class L>
struct Column {
  const std::string L::*label;
  std::string (*cell)(const R&);
};

// One row of a detail table, shown only when `when` holds (always when it is null).
template <class R, class L>
struct Row {
  const std::string L::*label;
  std::string (*value)(const R&);
  bool (*when)(const R&) = nullptr;
};

// The rows of a detail table for handlers whose rows do not fit a fixed list (repeated pairs,
// series): Add them in order, then Print once. The header is two empty texts.
class DetailTable {
 public:
  void Add(const std::string& label, std::string value);
  // One row per value in order, the first under `label` and the others under an empty label;
  // none without values.
  void AddSeries(const std::string& label, std::vector<std::string> values);
  void Print(UI& ui) const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

// Prints a table of `headers` and `rows` through the UI, every cell escaped.
void PrintTable(UI& ui, std::vector<std::string> headers,
                const std::vector<std::vector<std::string>>& rows);

namespace detail {
// The records of a list in order, as pointers; absent entries and an absent list give none.
template <class R>
void Collect(const R& record, std::vector<const R*>& out) {
  out.push_back(&record);
}
template <class R>
void Collect(const std::optional<R>& record, std::vector<const R*>& out) {
  if (record) out.push_back(&*record);
}
}  // namespace detail

// A list table of `records` (a list of records or of optional records, or an optional such list):
// one header of the columns' labels, one row per present record in order; only the header when
// there is none.
template <class R, class L, std::size_t N, class List>
void PrintList(UI& ui, const Column<R, L> (&columns)[N], const List& records) {
  const L& labels = L::Get();
  std::vector<std::string> headers;
  for (const Column<R, L>& column : columns) headers.push_back(labels.*column.label);
  std::vector<const R*> present;
  if constexpr (requires { records.has_value(); }) {
    if (records) {
      for (const auto& record : *records) detail::Collect(record, present);
    }
  } else {
    for (const auto& record : records) detail::Collect(record, present);
  }
  std::vector<std::vector<std::string>> rows;
  for (const R* record : present) {
    std::vector<std::string>& row = rows.emplace_back();
    for (const Column<R, L>& column : columns) row.push_back(column.cell(*record));
  }
  PrintTable(ui, std::move(headers), rows);
}

// The detail table of one record: its rows in order, each when its condition holds.
template <class R, class L, std::size_t N>
void PrintDetail(UI& ui, const Row<R, L> (&rows)[N], const R& record) {
  const L& labels = L::Get();
  DetailTable table;
  for (const Row<R, L>& row : rows) {
    if (row.when == nullptr || row.when(record)) table.Add(labels.*row.label, row.value(record));
  }
  table.Print(ui);
}

}  // namespace plugin::utils
