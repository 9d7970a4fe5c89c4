#include "sdk/cirrane/trace/trace.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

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

// The line structure of a dump stays: its header lines end in CR LF, its body may hold tabs.
constexpr std::string_view kTerminalKept = "\t\r\n";

std::string ForTerminal(std::string_view text) {
  if (const std::optional<terminal::Colorized> label = terminal::SplitColorized(text)) {
    return std::string(label->start) + platform::text::EscapeControls(label->text, kTerminalKept) +
           std::string(label->reset);
  }
  return platform::text::EscapeControls(text, kTerminalKept);
}

}  // namespace

template <class F>
void LoggerImpl::Rendered(Args values, F&& render) {
  if (shown_ == Shown::kAsSent) return render(values);
  // Each value keeps its kind, which decides the blanks that Print puts between values.
  std::vector<std::string> texts;
  std::vector<platform::Error> errors;
  std::vector<Arg> shown;
  texts.reserve(values.size());
  errors.reserve(values.size());
  shown.reserve(values.size());
  for (const Arg& value : values) {
    if (value.kind() == Arg::Kind::kText) {
      shown.emplace_back(texts.emplace_back(ForTerminal(value.Plain())));
    } else if (value.kind() == Arg::Kind::kError) {
      shown.emplace_back(errors.emplace_back(platform::MakeError(ForTerminal(value.Plain()))));
    } else {
      shown.push_back(value);
    }
  }
  render(Args(shown));
}

platform::Result<void> LoggerImpl::Close() {
  if (closer_ == nullptr) return {};
  return closer_->Close();
}

void LoggerImpl::PrintText(std::string text, std::size_t data_from) {
  if (shown_ == Shown::kAsSent) return Output(std::move(text));
  // Written out a piece at a time, so that a large body costs no second copy of itself. A piece
  // ends before a byte that starts a character, so that no character is cut in two.
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  std::string_view data(text);
  std::string piece(data.substr(0, data_from));
  data.remove_prefix(std::min(data_from, data.size()));
  const bool ends_line = !text.empty() && text.back() == '\n';
  while (!data.empty()) {
    std::size_t cut = std::min(data.size(), kPiece);
    for (int back = 0; back < 3 && cut < data.size() &&
                       (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80;
         ++back) {
      --cut;
    }
    piece += platform::text::EscapeControls(data.substr(0, cut), kTerminalKept);
    data.remove_prefix(cut);
    (void)destination_.Write(piece);
    piece.clear();
  }
  if (!ends_line) piece += '\n';
  if (!piece.empty()) (void)destination_.Write(piece);
}

void LoggerImpl::Output(std::string text) {
  if (text.empty() || text.back() != '\n') text += '\n';
  (void)destination_.Write(text);
}

void LoggerImpl::PrintArgs(Args values) {
  Rendered(values, [&](Args shown) {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0 && shown[i - 1].kind() != Arg::Kind::kText && shown[i].kind() != Arg::Kind::kText) {
        text += ' ';
      }
      text += shown[i].Plain();
    }
    Output(std::move(text));
  });
}

void LoggerImpl::PrintfArgs(std::string_view format, Args values) {
  Rendered(values, [&](Args shown) { Output(platform::text::FormatArgs(format, shown)); });
}

void LoggerImpl::PrintlnArgs(Args values) {
  Rendered(values, [&](Args shown) {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0) text += ' ';
      text += shown[i].Plain();
    }
    Output(std::move(text));
  });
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
  return std::make_unique<LoggerImpl>(terminal::ErrOutput(), nullptr, Shown::kForTerminal);
}

std::unique_ptr<PrinterCloser> NewFileLogger(const std::string& path) {
  auto file = platform::terminal::OpenLog(path);
  if (!file) {
    std::unique_ptr<PrinterCloser> logger = NewStdLogger();
    // A text, not a format: a percent sign in the path stays as it is.
    logger->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                          {{"Path", path}, {"Error", file.error().message}}));
    return logger;
  }
  if ((*file)->Stream() == STDERR_FILENO) return NewStdLogger();
  // A terminal named as a file (/dev/tty, standard output under another name) is shown the trace
  // as data too; only a file keeps the bytes as they came.
  const Shown shown = ::isatty((*file)->Fd()) ? Shown::kForTerminal : Shown::kAsSent;
  platform::terminal::FileWriter& destination = **file;
  return std::make_unique<LoggerImpl>(destination, std::move(*file), shown);
}

std::string Sanitize(std::string_view text) {
  std::string out(text);
  Sanitize(out, 0);
  return out;
}

void Sanitize(std::string& text, std::size_t from) {
  using platform::regex::Regex;
  static constexpr auto kBytes = platform::regex::Encoding::kLatin1;
  // Compiled only when a trace is written. Bytes, not UTF-8: an invalid byte next to a secret
  // must never make a pattern miss it. A JSON member may have white space on both sides of its
  // colon, as pretty printers write it; its value is read as a JSON string, so that no comma or
  // escaped quote in it ends what is hidden.
  struct Patterns {
    Regex header{R"re((?m)^(Authorization|X-Auth\S*|Cookie|Set-Cookie): .*)re", kBytes};
    Regex parameter{R"re((?i)(password|token|apikey|passcode)=[^&]*(&|$))re", kBytes};
    Regex member{
        R"re((?i)"([^"]*(password|token|apikey)[^"_]*)"\s*:\s*"(?:[^"\\]|\\(?s:.))*")re",
        kBytes};
  };
  static const Patterns kPatterns;
  kPatterns.header.ReplaceAll(text, R"(\1: [PRIVATE DATA HIDDEN])", from);
  kPatterns.parameter.ReplaceAll(text, R"(\1=[PRIVATE DATA HIDDEN]\2)", from);
  kPatterns.member.ReplaceAll(text, R"re("\1":"[PRIVATE DATA HIDDEN]")re", from);
}

}  // namespace sdk::cirrane::trace
