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

// JSON's white space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether the quote at `at` can close a JSON string: what follows may follow a string.
bool CanClose(std::string_view text, std::size_t at) {
  if (at + 1 == text.size()) return true;
  const char next = text[at + 1];
  return next == ',' || next == '}' || next == ']' || next == ':' || IsBlank(next);
}

// Where the value of a parameter that starts at `at` ends: at an "&" or its line's end, as in a
// form or a URL. A value that begins with a quote is read through its closing quote. Else a
// quote ends it only where it can close the JSON string the parameter stands in, and a quote
// where a member's key can start ends it before the blank, brace or comma ahead of that key,
// which the member rule then reads. A backslash takes the character after it with it.
std::size_t ParameterEnd(std::string_view text, std::size_t at) {
  const auto escape = [&](std::size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && !IsLineEnd(text[i + 1]);
  };
  std::size_t i = at;
  if (i < text.size() && text[i] == '"' && !CanClose(text, i)) {
    for (++i; i < text.size() && !IsLineEnd(text[i]); ++i) {
      if (text[i] == '"') return i + 1;
      if (escape(i)) ++i;
    }
    return i;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&' || IsLineEnd(c) || (c == '"' && CanClose(text, i))) return i;
    if ((c == '{' || c == ',' || IsBlank(c)) && i + 1 < text.size() && text[i + 1] == '"') {
      return i;
    }
    if (escape(i)) ++i;
  }
  return i;
}

// Where the JSON string whose content starts at `at` closes: its closing quote, or npos when the
// text ends first.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  while ((at = text.find_first_of("\"\\", at)) != text.npos && text[at] == '\\') at += 2;
  return at < text.size() ? at : text.npos;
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
  const Shown shown = ::isatty((*file)->Fd()) ? Shown::kForTerminal : Shown::kAsSent;
  platform::terminal::FileWriter& destination = **file;
  return std::make_unique<LoggerImpl>(destination, std::move(*file), shown);
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Sanitize(text, [&](std::string_view piece) { out += piece; });
  return out;
}

void Sanitize(std::string_view text, const std::function<void(std::string_view)>& out) {
  // Compiled only when a trace is written. Bytes, not UTF-8: an invalid byte next to a secret
  // must never make the pattern miss it. One pattern in one pass, so that each secret is hidden
  // from where it starts, whatever it holds. The pattern finds where a secret starts; where it
  // ends is read on from there. The rules:
  // - a header line of Authorization, X-Auth..., Cookie or Set-Cookie (names as sent), wherever
  //   it stands: its name stays, the rest of its line goes;
  // - a parameter whose name ends in password, token, apikey or passcode (any letter case): its
  //   name stays, its value goes (ParameterEnd);
  // - a JSON member whose key holds one of those words with no underscore after it
  //   (refresh_token is hidden, token_type stays): the key stays, itself hidden as any text is,
  //   and its string value goes whole, to the end of the text when it is never closed. The key is
  //   a JSON string: it starts only where one can (at the start of the text, after "{", "," or
  //   white space, which stays), is read with its escapes and holds no line break, so that no
  //   quote inside a value or a header starts one. White space may stand around the colon.
  static const platform::regex::Regex kSecret(
      R"re((?m)^(Authorization|X-Auth\S*|Cookie|Set-Cookie): .*)re"
      R"re(|(?i:(password|token|apikey|passcode))=)re"
      R"re(|(\A|[{,\t\r\n ])"((?:[^"\\\r\n]|\\[^\r\n])*?(?i:password|token|apikey|passcode))re"
      R"re((?:[^"\\\r\n_]|\\[^\r\n_])*)"[\t\r\n ]*:[\t\r\n ]*")re",
      platform::regex::Encoding::kLatin1);
  static constexpr std::string_view kHidden = "[PRIVATE DATA HIDDEN]";
  std::size_t done = 0;  // the text before it is out
  kSecret.ForEachMatch(text, [&](const platform::regex::Match& match) {
    const auto say = [&](std::initializer_list<std::string_view> pieces) {
      for (const std::string_view piece : pieces) out(piece);
    };
    const auto& groups = match.groups;
    say({text.substr(done, match.start - done)});
    if (groups[0]) {
      say({*groups[0], ": ", kHidden});
      return done = match.stop;
    }
    if (groups[1]) {
      say({*groups[1], "=", kHidden});
      return done = ParameterEnd(text, match.stop);
    }
    say({*groups[2], "\""});
    Sanitize(*groups[3], out);
    say({"\":\"", kHidden});
    const std::size_t close = StringEnd(text, match.stop);
    if (close == text.npos) return done = text.size();
    say({"\""});  // where the text has it
    return done = close + 1;
  });
  out(text.substr(done));
}

}  // namespace sdk::cirrane::trace
