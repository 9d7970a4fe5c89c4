#include "platform/regex/regex.h"

#include <re2/re2.h>

#include <algorithm>
#include <vector>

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

void Regex::ReplaceAll(std::string& text, std::string_view rewrite, std::size_t from) const {
  if (!re_->ok() || from > text.size()) return;
  const bool utf8 = re_->options().encoding() == RE2::Options::EncodingUTF8;
  // Every match and what replaces it first, then the result in one allocation of its size: a
  // text of hundreds of megabytes is never held more than twice.
  struct Edit {
    std::size_t start;
    std::size_t end;
    std::string with;
  };
  std::vector<Edit> edits;
  const re2::StringPiece input(text.data(), text.size());
  const re2::StringPiece pattern(rewrite.data(), rewrite.size());
  constexpr int kGroups = 10;  // the whole match and \1 ... \9
  const int groups = std::min(kGroups, 1 + re_->NumberOfCapturingGroups());
  re2::StringPiece match[kGroups];
  std::size_t size = text.size();
  for (std::size_t at = from; at <= text.size();) {
    if (!re_->Match(input, at, text.size(), RE2::UNANCHORED, match, groups)) break;
    Edit edit{static_cast<std::size_t>(match[0].data() - text.data()), 0, {}};
    edit.end = edit.start + match[0].size();
    // An empty match would be found again where it stands: the search goes on one character
    // past it, never into the middle of a UTF-8 one. Right after a match an empty one is none.
    at = edit.end;
    if (edit.end == edit.start) {
      at += utf8 && at < text.size() ? unicode::DecodeAt(text, at).length : 1;
    }
    if (edit.end == edit.start && !edits.empty() && edits.back().end == edit.start) continue;
    if (!re_->Rewrite(&edit.with, pattern, match, groups)) return;
    size += edit.with.size();
    size -= edit.end - edit.start;
    edits.push_back(std::move(edit));
  }
  if (edits.empty()) return;
  std::string out;
  out.reserve(size + (text.capacity() - text.size()));  // the room the caller had left stays
  std::size_t done = 0;
  for (const Edit& edit : edits) {
    out.append(text, done, edit.start - done);
    out += edit.with;
    done = edit.end;
  }
  out.append(text, done);
  text.swap(out);
}

}  // namespace platform::regex
