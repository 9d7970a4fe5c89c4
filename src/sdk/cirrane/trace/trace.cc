#include "sdk/cirrane/trace/trace.h"

#include "platform/regex/regex.h"
#include "platform/text/printf.h"
#include "platform/unicode/fold.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::trace {
namespace {

using platform::text::Arg;

std::unique_ptr<Printer>& CurrentLogger() {
  static std::unique_ptr<Printer> logger = std::make_unique<NullLogger>();
  return logger;
}

}  // namespace

platform::Result<void> LoggerImpl::Close() {
  if (closer_ == nullptr) return {};
  return closer_->Close();
}

void LoggerImpl::Output(std::string text) {
  if (text.empty() || text.back() != '\n') text += '\n';
  (void)destination_.Write(text);
}

void LoggerImpl::PrintArgs(Args values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && values[i - 1].kind() != Arg::Kind::kText && values[i].kind() != Arg::Kind::kText) {
      text += ' ';
    }
    text += values[i].Plain();
  }
  Output(std::move(text));
}

void LoggerImpl::PrintfArgs(std::string_view format, Args values) {
  Output(platform::text::FormatArgs(format, values));
}

void LoggerImpl::PrintlnArgs(Args values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ' ';
    text += values[i].Plain();
  }
  Output(std::move(text));
}

Printer& TraceLogger() { return *CurrentLogger(); }

void SetTraceLogger(std::unique_ptr<Printer> logger) {
  CurrentLogger() = logger != nullptr ? std::move(logger) : std::make_unique<NullLogger>();
}

std::unique_ptr<Printer> NewLogger(std::string_view setting) {
  const std::string lower = platform::unicode::ToLower(setting);
  if (lower.empty() || lower == "false") return std::make_unique<NullLogger>();
  if (lower == "true") return NewStdLogger();
  return NewFileLogger(std::string(setting));
}

std::unique_ptr<PrinterCloser> NewStdLogger() {
  return std::make_unique<LoggerImpl>(terminal::ErrOutput());
}

std::unique_ptr<PrinterCloser> NewFileLogger(const std::string& path) {
  auto file = platform::terminal::OpenForAppend(path, 0600);
  if (!file) {
    std::unique_ptr<PrinterCloser> logger = NewStdLogger();
    // A text, not a format: a percent sign in the path stays as it is.
    logger->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                          {{"Path", path}, {"Error", file.error().message}}));
    return logger;
  }
  platform::terminal::FileWriter& destination = **file;
  return std::make_unique<LoggerImpl>(destination, std::move(*file));
}

std::string Sanitize(std::string_view text) {
  using platform::regex::Regex;
  static constexpr auto kBytes = platform::regex::Encoding::kLatin1;
  // Compiled only when a trace is written. Bytes, not UTF-8: an invalid byte next to a secret
  // must never make a pattern miss it.
  struct Patterns {
    Regex header{R"re((?m)^(Authorization|X-Auth\S*): .*)re", kBytes};
    Regex parameter{R"re((?i)(password|token|apikey|passcode)=[^&]*(&|$))re", kBytes};
    Regex member{R"re((?i)"([^"]*(password|token|apikey)[^"_]*)":\s*"[^\,]*")re", kBytes};
  };
  static const Patterns kPatterns;
  std::string out(text);
  kPatterns.header.ReplaceAll(out, R"(\1: [PRIVATE DATA HIDDEN])");
  kPatterns.parameter.ReplaceAll(out, R"(\1=[PRIVATE DATA HIDDEN]\2)");
  kPatterns.member.ReplaceAll(out, R"re("\1":"[PRIVATE DATA HIDDEN]")re");
  return out;
}

}  // namespace sdk::cirrane::trace
