#include "platform/regex/regex.h"

#include <re2/re2.h>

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

void Regex::ReplaceAll(std::string& text, std::string_view rewrite) const {
  if (!re_->ok()) return;
  RE2::GlobalReplace(&text, *re_, re2::StringPiece(rewrite.data(), rewrite.size()));
}

}  // namespace platform::regex
