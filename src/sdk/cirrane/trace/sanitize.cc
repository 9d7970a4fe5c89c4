// The hiding of secrets in the trace; its rules are listed where Sanitize is declared, in
// trace.h. Each rule reads the whole text on its own and gives the stretches it hides in order;
// Sanitize writes the text with the union of those stretches hidden. Bytes, not UTF-8: an invalid
// byte next to a secret must never make a rule miss it. Every rule reads each byte a bounded
// number of times and keeps no list, so a text of any size costs no copy and no memory per secret.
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

// Header lines: "Authorization", "Cookie", "Set-Cookie" or "X-Auth" and any run of non-blanks,
// their names as sent, then ": " at the start of a line; the rest of the line goes.
class HeaderRule final : public Rule {
 public:
  using Rule::Rule;

  std::optional<Hidden> Next() override {
    while (line_ < text_.size()) {
      const std::size_t start = line_;
      const std::size_t end = std::min(text_.find('\n', start), text_.size());
      line_ = end + 1;
      if (const std::size_t name = NameLength(text_.substr(start, end - start)); name != kNone) {
        return Hidden{start + name + 2, end};
      }
    }
    return std::nullopt;
  }

 private:
  // The length of the name of a hidden header that begins `line`, kNone when it begins none.
  static std::size_t NameLength(std::string_view line) {
    for (const std::string_view name : {"Authorization", "Cookie", "Set-Cookie"}) {
      if (line.starts_with(name) && line.substr(name.size()).starts_with(": ")) return name.size();
    }
    if (!line.starts_with("X-Auth")) return kNone;
    // The run of non-blanks after X-Auth ends in the colon, which a blank follows.
    std::size_t blank = 6;
    while (blank < line.size() && !IsSpace(line[blank])) ++blank;
    if (blank == 6 || blank == line.size() || line[blank] != ' ' || line[blank - 1] != ':') {
      return kNone;
    }
    return blank - 1;
  }

  std::size_t line_ = 0;  // where the next line starts
};

// Parameters whose name ends in a word, in any letter case, and an equals sign. A value that
// opens with a quote goes through its closing quote or to its line's end; any other value up to
// an "&", a line end or a quote that can close the JSON string it stands in.
class ParameterRule final : public Rule {
 public:
  using Rule::Rule;

  std::optional<Hidden> Next() override {
    while ((equals_ = text_.find('=', equals_)) != kNone) {
      const std::size_t start = ++equals_;
      if (!WordEndsAt(text_, start - 1)) continue;
      if (start < text_.size() && text_[start] == '"') {
        const std::size_t end = StringEnd(text_, start + 1);
        return Hidden{start, end < text_.size() && text_[end] == '"' ? end + 1 : end};
      }
      // A plain value that starts inside the last one ends where it ends: the reading from
      // there is the same, and within it already.
      if (start < plain_end_) continue;
      plain_end_ = ReadUntil(text_, start, [&](std::size_t i) {
        const char c = text_[i];
        return c == '&' || IsLineEnd(c) || (c == '"' && CanClose(text_, i));
      });
      return Hidden{start, plain_end_};
    }
    return std::nullopt;
  }

 private:
  std::size_t equals_ = 0;     // where the search for the next equals sign goes on
  std::size_t plain_end_ = 0;  // where the last plain value ended
};

// JSON members whose key names a secret. A key is sought at every quote: read to the next quote,
// and also with its escapes, to the next quote that no backslash escapes and within its line,
// where the quote that opens it is not escaped either. White space may stand around the colon.
// The string value goes whole, to its closing quote or its line's end; the blanks around the
// colon go with it, so that the member shows as "key":"marker".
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
  // The stretch that starts first of all the rules' next ones, taken from its rule.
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
