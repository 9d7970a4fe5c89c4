#include "platform/regex/regex.h"

#include <re2/re2.h>

#include <algorithm>

#include "platform/unicode/utf8.h"

namespace platform::regex {

Regex::Regex(std::string_view pattern, Encoding encoding) {
  RE2::Options options;
  options.set_log_errors(false);
  if (encoding == Encoding::kLatin1) options.set_encoding(RE2::Options::EncodingLatin1);
  re_ = std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!re_->ok()) error_ = re_->error();
}

Regex::~Regex() = default;

bool Regex::Search(std::string_view text) const {
  return re_->ok() && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

namespace {

constexpr int kGroups = 10;  // the whole match and \1 ... \9

// Calls `found(match, groups)` with each match that starts at `from` or later, left to right;
// `found` gives where the search goes on, the match's end, or npos to end it. An
// empty match would be found again where it stands: the search goes on one character past it,
// never into the middle of a UTF-8 one. Right after a match an empty one is none.
template <class F>
void Scan(const RE2& re, std::string_view text, std::size_t from, F&& found) {
  if (!re.ok() || from > text.size()) return;
  const bool utf8 = re.options().encoding() == RE2::Options::EncodingUTF8;
  const re2::StringPiece input(text.data(), text.size());
  const int groups = std::min(kGroups, 1 + re.NumberOfCapturingGroups());
  const auto step = [&](std::size_t at) {
    return at + (utf8 && at < text.size() ? unicode::DecodeAt(text, at).length : 1);
  };
  re2::StringPiece match[kGroups];
  std::size_t last = std::string::npos;  // where the last match ends
  for (std::size_t at = from; at <= text.size();) {
    if (!re.Match(input, at, text.size(), RE2::UNANCHORED, match, groups)) return;
    const std::size_t start = static_cast<std::size_t>(match[0].data() - text.data());
    if (match[0].empty() && last == start) {
      at = step(start);
      continue;
    }
    const std::size_t next = found(match, groups);
    if (next == std::string::npos) return;
    last = next;
    at = next == start ? step(start) : next;
  }
}

}  // namespace

void Regex::ReplaceAll(std::string& text, std::string_view rewrite, std::size_t from) const {
  const re2::StringPiece pattern(rewrite.data(), rewrite.size());
  // The result is built as the matches are found, and nothing is kept per match: a text of
  // hundreds of megabytes with a match every few bytes costs the result and no more. The room
  // the caller had left past the text stays, so that adding to the result costs no copy of it.
  const std::size_t room = text.capacity() - text.size();
  std::string out;
  std::string with;
  std::size_t done = 0;  // the text before it is in `out`
  bool replaced = false;
  const auto append = [&](std::string_view piece) {
    if (out.size() + piece.size() + room > out.capacity()) {
      out.reserve(std::max(2 * out.capacity(), out.size() + piece.size() + room));
    }
    out += piece;
  };
  bool failed = false;
  Scan(*re_, text, from, [&](const re2::StringPiece* match, int groups) {
    with.clear();
    if (!re_->Rewrite(&with, pattern, match, groups)) {
      failed = true;
      return std::string::npos;
    }
    if (!replaced) out.reserve(text.size() + room);
    replaced = true;
    const std::size_t start = static_cast<std::size_t>(match[0].data() - text.data());
    append(std::string_view(text).substr(done, start - done));
    append(with);
    done = start + match[0].size();
    return done;
  });
  if (!replaced || failed) return;
  append(std::string_view(text).substr(done));
  text.swap(out);
}

}  // namespace platform::regex
