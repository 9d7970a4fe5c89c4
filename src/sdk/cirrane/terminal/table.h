// Tables aligned by display width: colour sequences count nothing, wide characters two columns.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/stream.h"

namespace sdk::cirrane::terminal {

class Table {
 public:
  virtual ~Table() = default;
  // Adds one row; a cell holding line feeds spreads over as many rows.
  virtual void Add(std::vector<std::string> cells) = 0;
  // Writes the header line the first time, then the rows added since the last Print.
  virtual void Print() = 0;
};

class PrintableTable : public Table {
 public:
  PrintableTable(platform::terminal::Writer& writer, std::vector<std::string> headers);
  void Add(std::vector<std::string> cells) override;
  void Print() override;

 private:
  void AppendLine(std::string& out, const std::vector<std::string>& cells, bool header) const;

  platform::terminal::Writer& writer_;
  std::vector<std::string> headers_;
  bool headerPrinted_ = false;
  std::vector<std::size_t> maxSizes_;
  std::vector<std::vector<std::string>> rows_;
};

std::unique_ptr<Table> NewTable(platform::terminal::Writer& writer,
                                std::vector<std::string> headers);

}  // namespace sdk::cirrane::terminal
