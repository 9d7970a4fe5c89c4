// The hiding of secrets in the trace. Three rules each read the whole text on their own and give
// the stretches they hide in order; Sanitize writes the text with the union of those stretches
// hidden: one "[PRIVATE DATA HIDDEN]" stands for each run of stretches that overlap or touch, in
// the form of the stretch that starts first; where two start at one byte, the order of the rules
// below decides.
//
// - Headers: a line that starts with Authorization, Cookie, Set-Cookie, or X-Auth and any run of
//   non-blanks, in any letter case, then blanks, tabs, form feeds or vertical tabs if any, then
//   ": ": the rest of the line goes, and the name stays as sent.
// - Parameters: a name that ends in password, token, apikey or passcode, in any letter case, then
//   "=": the value goes. A value that opens with a quote ends at the first later quote that can
//   close a JSON string or that an "&" follows, and goes with its quotes; without such a quote it
//   goes to its line's end. Any other value ends at an "&", a line end, or a quote that can close
//   the JSON string it stands in. A quote can close a string when ",", "}", "]", ":", white space
//   or the text's end follows it. A backslash takes the byte after it along, but for a line end.
// - Members: a JSON key that holds one of those words with no underscore after it (refresh_token
//   is a secret's, token_type is not), then a colon, white space allowed around it, and a quote:
//   the string value goes, to its closing quote or its line's end (a JSON string holds no raw
//   line break), and the blanks around the colon with it, so that it shows as
//   "key":"[PRIVATE DATA HIDDEN]". A key is read from any quote to the next quote, and also with
//   its escapes, from a quote that no backslash escapes to the next such quote on its line. The
//   key stays as the text has it; each rule hides its own part of it.
//
// Bytes, not UTF-8: an invalid byte next to a secret must never make a rule miss it. Every rule
// reads each byte a bounded number of times and keeps no list, so a text of any size costs no
// copy and no memory per secret.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/ascii.h"
#include "sdk/cirrane/trace/trace.h"

namespace sdk::cirrane::trace {
namespace {

constexpr std::string_view kHidden = "[PRIVATE DATA HIDDEN]";
constexpr std::size_t kNone = std::string_view::npos;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// JSON's white space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }
// White space as patterns have it, which a header's name runs up to.
bool IsSpace(char c) { return IsBlank(c) || c == '\f'; }
using platform::text::AsciiLower;

// Whether `text` holds `word` at `at`, in any letter case.
bool HasAt(std::string_view text, std::size_t at, std::string_view word) {
  return platform::text::EqualFoldAscii(text.substr(at, word.size()), word);
}

constexpr std::array<std::string_view, 4> kWords = {"password", "token", "apikey", "passcode"};

bool WordEndsAt(std::string_view text, std::size_t end) {
  for (const std::string_view word : kWords) {
    if (end >= word.size() && HasAt(text, end - word.size(), word)) return true;
  }
  return false;
}

// Whether a member's key names a secret: a word stands in it with no underscore after it, so
// that refresh_token does and token_type does not.
bool IsSecretKey(std::string_view key) {
  const std::size_t underscore = key.rfind('_');
  for (std::size_t i = underscore == kNone ? 0 : underscore + 1; i < key.size(); ++i) {
    const char first = AsciiLower(key[i]);
    for (const std::string_view word : kWords) {
      if (first == word[0] && HasAt(key, i, word)) return true;
    }
  }
  return false;
}

// Where a reading from `at` stops: at the first byte for which `stop(i)` holds, or at the text's
// end. A backslash takes the byte after it along, unless that is a line end, which no escape
// can hold.
template <class Stop>
std::size_t ReadUntil(std::string_view text, std::size_t at, const Stop& stop) {
  for (; at < text.size(); ++at) {
    if (stop(at)) return at;
    if (text[at] == '\\' && at + 1 < text.size() && !IsLineEnd(text[at + 1])) ++at;
  }
  return at;
}

// Where the JSON string whose content starts at `at` ends: at its closing quote, or at its line's
// end, since a string holds no raw line break.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  return ReadUntil(text, at, [&](std::size_t i) { return text[i] == '"' || IsLineEnd(text[i]); });
}

// Whether the quote at `at` can close a JSON string: what follows may follow a string.
bool CanClose(std::string_view text, std::size_t at) {
  if (at + 1 == text.size()) return true;
  const char next = text[at + 1];
  return next == ',' || next == '}' || next == ']' || next == ':' || IsBlank(next);
}

// A stretch [start, stop) that a rule hides, shown as `lead` and the marker.
struct Hidden {
  std::size_t start = 0, stop = 0;
  std::string_view lead;
};

class Rule {
 public:
  explicit Rule(std::string_view text) : text_(text) {}
  virtual ~Rule() = default;
  // The next stretch that the rule hides, none once the text is read; their starts ascend.
  virtual std::optional<Hidden> Next() = 0;

 protected:
  const std::string_view text_;
};

// Walks the text a line at a time and looks only at the start of each. The names match in any
// letter case: the transport writes a well-formed name in its canonical form, but keeps one with
// blanks before its colon as the server sent it, HTTP/2 sends every name in lower case, and a
// body may echo a request's headers in either.
class HeaderRule final : public Rule {
 public:
  using Rule::Rule;

  std::optional<Hidden> Next() override {
    while (line_ < text_.size()) {
      const std::size_t start = line_;
      const std::size_t end = std::min(text_.find('\n', start), text_.size());
      line_ = end + 1;
      if (const std::size_t value = ValueStart(text_.substr(start, end - start)); value != kNone) {
        return Hidden{start + value, end};
      }
    }
    return std::nullopt;
  }

 private:
  // Where the value of a hidden header that begins `line` starts, after its ": "; kNone when the
  // line begins none.
  static std::size_t ValueStart(std::string_view line) {
    std::size_t name = kNone;  // where the name ends
    for (const std::string_view hidden : {"Authorization", "Cookie", "Set-Cookie"}) {
      if (HasAt(line, 0, hidden)) name = hidden.size();
    }
    if (name == kNone && HasAt(line, 0, "X-Auth")) {
      // The run of non-blanks after X-Auth may end in the colon itself.
      name = 6;
      while (name < line.size() && !IsSpace(line[name])) ++name;
      if (line[name - 1] == ':' && line.substr(name).starts_with(' ')) return name + 1;
    }
    if (name == kNone) return kNone;
    const std::size_t colon = line.find_first_not_of(" \t\f\v", name);
    return colon != kNone && line.substr(colon).starts_with(": ") ? colon + 2 : kNone;
  }

  std::size_t line_ = 0;  // where the next line starts
};

// Walks from one equals sign to the next and looks back for the word before each; a secret's
// value is then read forward from the sign. A value that starts before the last one of its kind
// stopped is not read again: read from there, it would stop where that one stopped, within the
// stretch already given, so each kind reads the text once. A quoted value is read even where it
// starts within a plain one, since an "&" does not end it.
class ParameterRule final : public Rule {
 public:
  using Rule::Rule;

  std::optional<Hidden> Next() override {
    while ((equals_ = text_.find('=', equals_)) != kNone) {
      const std::size_t start = ++equals_;
      if (!WordEndsAt(text_, start - 1)) continue;
      if (start < text_.size() && text_[start] == '"') {
        if (start < quoted_stop_) continue;
        quoted_stop_ = ReadUntil(text_, start + 1, [&](std::size_t i) {
          return IsLineEnd(text_[i]) ||
                 (text_[i] == '"' && (CanClose(text_, i) || text_.substr(i + 1).starts_with('&')));
        });
        const bool closed = quoted_stop_ < text_.size() && text_[quoted_stop_] == '"';
        return Hidden{start, closed ? quoted_stop_ + 1 : quoted_stop_};
      }
      if (start < plain_stop_) continue;
      plain_stop_ = ReadUntil(text_, start, [&](std::size_t i) {
        const char c = text_[i];
        return c == '&' || IsLineEnd(c) || (c == '"' && CanClose(text_, i));
      });
      return Hidden{start, plain_stop_};
    }
    return std::nullopt;
  }

 private:
  std::size_t equals_ = 0;       // where the search for the next equals sign goes on
  std::size_t quoted_stop_ = 0;  // where the last quoted value stopped: its quote or line end
  std::size_t plain_stop_ = 0;   // where the last plain value stopped
};

// Walks from quote to quote. At each, the key that ends there is tried twice: from the last
// quote, and from the last quote that no backslash escapes where this one is not escaped either.
// A key that names a secret is then read forward: white space, a colon, white space and the quote
// that opens its value, which StringEnd reads to its end.
class MemberRule final : public Rule {
 public:
  using Rule::Rule;

  std::optional<Hidden> Next() override {
    while ((quote_ = text_.find('"', quote_)) != kNone) {
      const std::size_t close = quote_++;
      const bool escaped = Escaped(close);
      bool secret = last_ != kNone && IsSecretKey(Between(last_, close));
      if (!escaped && !secret && last_open_ != kNone && last_open_ != last_) {
        const std::string_view key = Between(last_open_, close);
        secret = key.find_first_of("\r\n") == kNone && IsSecretKey(key);
      }
      last_ = close;
      if (!escaped) last_open_ = close;
      if (!secret) continue;
      std::size_t at = close + 1;
      while (at < text_.size() && IsSpace(text_[at])) ++at;
      if (at == text_.size() || text_[at++] != ':') continue;
      while (at < text_.size() && IsSpace(text_[at])) ++at;
      if (at == text_.size() || text_[at] != '"') continue;
      return Hidden{close + 1, StringEnd(text_, at + 1), ":\""};
    }
    return std::nullopt;
  }

 private:
  // Whether a backslash escapes the byte at `at`: an odd run of them stands before it.
  bool Escaped(std::size_t at) const {
    std::size_t run = 0;
    while (run < at && text_[at - run - 1] == '\\') ++run;
    return run % 2 == 1;
  }
  std::string_view Between(std::size_t open, std::size_t close) const {
    return text_.substr(open + 1, close - open - 1);
  }

  std::size_t quote_ = 0;          // where the search for the next quote goes on
  std::size_t last_ = kNone;       // the last quote
  std::size_t last_open_ = kNone;  // the last quote that no backslash escapes
};

}  // namespace

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Sanitize(text, [&](std::string_view piece) { out += piece; });
  return out;
}

void Sanitize(std::string_view text, const std::function<void(std::string_view)>& out) {
  HeaderRule headers(text);
  ParameterRule parameters(text);
  MemberRule members(text);
  struct Source {
    Rule& rule;
    std::optional<Hidden> next;
  };
  std::array<Source, 3> sources = {
      {{headers, headers.Next()}, {parameters, parameters.Next()}, {members, members.Next()}}};
  // The stretch that starts first of all the rules' next ones, taken from its rule; where two
  // start at one byte, the one of the rule listed first.
  const auto take = [&]() -> std::optional<Hidden> {
    Source* first = nullptr;
    for (Source& source : sources) {
      if (source.next && (first == nullptr || source.next->start < first->next->start)) {
        first = &source;
      }
    }
    if (first == nullptr) return std::nullopt;
    return std::exchange(first->next, first->rule.Next());
  };
  const auto starts_within = [&](std::size_t stop) {
    for (const Source& source : sources) {
      if (source.next && source.next->start <= stop) return true;
    }
    return false;
  };
  std::size_t done = 0;  // the text before it is out
  while (std::optional<Hidden> hidden = take()) {
    // Stretches that overlap or touch go under one marker, the first one's lead before it.
    std::size_t stop = hidden->stop;
    while (starts_within(stop)) stop = std::max(stop, take()->stop);
    if (hidden->start > done) out(text.substr(done, hidden->start - done));
    if (!hidden->lead.empty()) out(hidden->lead);
    out(kHidden);
    done = stop;
  }
  if (done < text.size()) out(text.substr(done));
}

}  // namespace sdk::cirrane::trace
