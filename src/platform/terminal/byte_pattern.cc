/*
 * Compiles the pattern once, in the constructor, and runs each replacement on that compiled
 * object; a bad pattern ends the process, so a constructed instance holds a valid one.
 */
#include "platform/terminal/byte_pattern.h"

#include <re2/re2.h>

#include <cstdio>
#include <cstdlib>

namespace platform::terminal {

BytePattern::BytePattern(std::string_view pattern) {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  // The constructor prints the error itself.
  options.set_log_errors(false);
  re_ = std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!re_->ok()) {
    std::fprintf(stderr, "invalid pattern %s: %s\n", re_->pattern().c_str(), re_->error().c_str());
    std::abort();
  }
}

// Defined here because unique_ptr needs the complete RE2 type to delete it.
BytePattern::~BytePattern() = default;

void BytePattern::ReplaceAll(std::string& text, std::string_view rewrite) const {
  RE2::GlobalReplace(&text, *re_, re2::StringPiece(rewrite.data(), rewrite.size()));
}

}  // namespace platform::terminal
