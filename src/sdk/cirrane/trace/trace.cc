#include "sdk/cirrane/trace/trace.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/terminal/terminal.h"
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

// What one line shows, gathered and written in pieces of about kPiece bytes: a short line goes
// in one write, and a long one costs no copy of itself.
class LoggerImpl::Line {
 public:
  explicit Line(LoggerImpl& logger) : logger_(logger) {}
  ~Line() {
    if (!pending_.empty()) Write(pending_);
  }

  // The program's own text, as it stands.
  void Add(std::string_view text) {
    if (pending_.size() + text.size() <= kPiece) {
      pending_ += text;
      return;
    }
    if (!pending_.empty()) Write(pending_);
    pending_.clear();
    if (text.size() >= kPiece) return Write(text);
    pending_ += text;
  }

  // `text` with its secrets hidden; for a terminal, when `data`, its controls written out too,
  // a piece at a time. A piece ends before a byte that starts a character, so that no character
  // is cut in two.
  void Hide(std::string_view text, bool data) {
    Sanitize(text, [&](std::string_view piece) {
      if (!data || logger_.shown_ == Shown::kAsSent) return Add(piece);
      while (!piece.empty()) {
        std::size_t cut = std::min(piece.size(), kPiece);
        for (int back = 0; back < 3 && cut < piece.size() &&
                           (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80;
             ++back) {
          --cut;
        }
        Add(platform::text::EscapeControls(piece.substr(0, cut), kTerminalKept));
        piece.remove_prefix(cut);
      }
    });
  }

 private:
  void Write(std::string_view bytes) { (void)logger_.destination_.Write(bytes); }

  LoggerImpl& logger_;
  std::string pending_;
};

void LoggerImpl::PrintDump(std::string_view label, std::initializer_list<std::string_view> data) {
  Line line(*this);
  line.Add(label);
  for (const std::string_view text : data) line.Hide(text, true);
  line.Add("\n");
}

// The values were shown as data already, as the destination is to be shown them.
void LoggerImpl::Output(std::string_view text) {
  Line line(*this);
  line.Hide(text, false);
  if (text.empty() || text.back() != '\n') line.Add("\n");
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
    // A text, not a format: a percent sign in the path stays as it is. The path comes from a
    // setting, and the error names it: a line feed in it is written out too, so that it cannot
    // start a line that reads as the program's own.
    const auto shown = [](std::string_view text) { return platform::text::EscapeControls(text); };
    logger->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                          {{"Path", shown(path)}, {"Error", shown(file.error().message)}}));
    return logger;
  }
  if ((*file)->Stream() == STDERR_FILENO) return NewStdLogger();
  // A terminal named as a file (/dev/tty, standard output under another name) is shown the trace
  // as data too; only a file keeps the bytes as they came.
  const Shown shown =
      platform::terminal::IsTerminal((*file)->Fd()) ? Shown::kForTerminal : Shown::kAsSent;
  platform::terminal::FileWriter& destination = **file;
  return std::make_unique<LoggerImpl>(destination, std::move(*file), shown);
}

}  // namespace sdk::cirrane::trace
