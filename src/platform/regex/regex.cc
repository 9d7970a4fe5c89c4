#include "platform/regex/regex.h"

#include <re2/re2.h>

namespace platform::regex {

Regex::Regex(std::string_view pattern) {
  RE2::Options options;
  options.set_log_errors(false);
  re_ = std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!re_->ok()) error_ = re_->error();
}

Regex::~Regex() = default;

bool Regex::Search(std::string_view text) const {
  return re_->ok() && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

}  // namespace platform::regex
