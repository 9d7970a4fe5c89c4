// The trace log: one process-wide printer that discards, writes to standard error, or appends
// to a file, as the user's trace setting says.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/terminal/stream.h"
#include "platform/text/printf.h"

namespace sdk::cirrane::trace {

using platform::text::Args;
using platform::text::WithArgs;

class Printer {
 public:
  virtual ~Printer() = default;

  // The values one after the other, a blank only between two neighbours that are not texts.
  template <class... A>
  void Print(const A&... values) {
    WithArgs([&](Args list) { PrintArgs(list); }, values...);
  }
  template <class... A>
  void Printf(std::string_view format, const A&... values) {
    WithArgs([&](Args list) { PrintfArgs(format, list); }, values...);
  }
  // The values separated by single blanks.
  template <class... A>
  void Println(const A&... values) {
    WithArgs([&](Args list) { PrintlnArgs(list); }, values...);
  }

  // One line of `label`, the program's own (its coloured words), shown as it stands, then each
  // text of `data` with its secrets hidden (Sanitize, a text at a time) and shown as data, then a
  // line feed. No copy of the data is made, whatever its size: for dumps of exchanges.
  virtual void PrintDump(std::string_view label, std::initializer_list<std::string_view> data) = 0;

  virtual void PrintArgs(Args values) = 0;
  virtual void PrintfArgs(std::string_view format, Args values) = 0;
  virtual void PrintlnArgs(Args values) = 0;
};

class PrinterCloser : public Printer {
 public:
  virtual platform::Result<void> Close() = 0;
};

class NullLogger final : public Printer {
 public:
  void PrintDump(std::string_view, std::initializer_list<std::string_view>) override {}
  void PrintArgs(Args) override {}
  void PrintfArgs(std::string_view, Args) override {}
  void PrintlnArgs(Args) override {}
};

// What a trace destination is shown: a file gets every byte as it came; a terminal gets each
// value with its control characters but tab, carriage return and line feed, and its invalid
// bytes, written out, so that a server's answer cannot drive it. A value that is one text
// coloured whole keeps its colour.
enum class Shown { kAsSent, kForTerminal };

// Writes each line with its secrets hidden and a line feed added when the text lacks one: a line
// of up to kPiece bytes in one write, a longer one in pieces of about that size, so that hiding
// and escaping a dump costs no copy of it.
class LoggerImpl final : public PrinterCloser {
 public:
  // `closer`, when given, is the destination itself and is closed by Close.
  LoggerImpl(platform::terminal::Writer& destination,
             std::unique_ptr<platform::terminal::FileWriter> closer = nullptr,
             Shown shown = Shown::kAsSent)
      : destination_(destination), closer_(std::move(closer)), shown_(shown) {}

  static constexpr std::size_t kPiece = std::size_t{64} << 10;

  platform::Result<void> Close() override;
  void PrintDump(std::string_view label, std::initializer_list<std::string_view> data) override;
  void PrintArgs(Args values) override;
  void PrintfArgs(std::string_view format, Args values) override;
  void PrintlnArgs(Args values) override;

 private:
  class Line;
  void Output(std::string_view text);
  // Calls `render` with the values as the destination is to be shown them.
  template <class F>
  void Rendered(Args values, F&& render);

  platform::terminal::Writer& destination_;
  std::unique_ptr<platform::terminal::FileWriter> closer_;
  Shown shown_;
};

// The printer of every trace line: a NullLogger until SetTraceLogger replaces it. A null
// `logger` means no logging: the NullLogger takes its place.
Printer& TraceLogger();
void SetTraceLogger(std::unique_ptr<Printer> logger);

// Empty or "false" (in any letter case): nothing; "true": standard error; else the file of that
// path.
std::unique_ptr<Printer> NewLogger(std::string_view setting);
// Traces to ErrOutput, which is never closed, shown as a terminal is.
std::unique_ptr<PrinterCloser> NewStdLogger();
// Appends to `path`, created owner-only, where that is safe (OpenLog): never through someone
// else's link, into someone else's file or into a FIFO. When it cannot be opened, says so on
// standard error and traces there instead; standard error named as a file is traced as it.
std::unique_ptr<PrinterCloser> NewFileLogger(const std::string& path);

// `text` with the values of its secret headers, parameters and JSON members each replaced by
// "[PRIVATE DATA HIDDEN]"; the rules are stated beside their code, in sanitize.cc.
std::string Sanitize(std::string_view text);
// The same, handed to `out` a piece at a time, in order: the pieces of `text` that are not hidden
// are views into it, so that a text of any size costs no copy.
void Sanitize(std::string_view text, const std::function<void(std::string_view)>& out);

}  // namespace sdk::cirrane::trace
