// The trace log: one process-wide printer that discards, writes to standard error, or appends
// to a file, as the user's trace setting says.
#pragma once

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
  void PrintArgs(Args) override {}
  void PrintfArgs(std::string_view, Args) override {}
  void PrintlnArgs(Args) override {}
};

// Writes each line in one write, with a line feed added when the text lacks one.
class LoggerImpl final : public PrinterCloser {
 public:
  // `closer`, when given, is the destination itself and is closed by Close.
  LoggerImpl(platform::terminal::Writer& destination,
             std::unique_ptr<platform::terminal::FileWriter> closer = nullptr)
      : destination_(destination), closer_(std::move(closer)) {}

  platform::Result<void> Close() override;
  void PrintArgs(Args values) override;
  void PrintfArgs(std::string_view format, Args values) override;
  void PrintlnArgs(Args values) override;

 private:
  void Output(std::string text);

  platform::terminal::Writer& destination_;
  std::unique_ptr<platform::terminal::FileWriter> closer_;
};

// The printer of every trace line: a NullLogger until SetTraceLogger replaces it. A null
// `logger` means no logging: the NullLogger takes its place.
Printer& TraceLogger();
void SetTraceLogger(std::unique_ptr<Printer> logger);

// Empty or "false" (in any letter case): nothing; "true": standard error; else the file of that
// path.
std::unique_ptr<Printer> NewLogger(std::string_view setting);
// Traces to ErrOutput, which is never closed.
std::unique_ptr<PrinterCloser> NewStdLogger();
// Appends to `path`, created owner-only. When it cannot be opened, says so on standard error
// and traces there instead.
std::unique_ptr<PrinterCloser> NewFileLogger(const std::string& path);

// `text` with credentials hidden: the values of Authorization and X-Auth* header lines, of
// password, token, apikey and passcode parameters, and of JSON members named after them.
std::string Sanitize(std::string_view text);

}  // namespace sdk::cirrane::trace
