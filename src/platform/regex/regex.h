// A regular expression in RE2 syntax, read over UTF-8 text or over bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace platform::regex {

enum class Encoding {
  kUtf8,
  // Every byte is one character, so that text holding invalid UTF-8 can never make a pattern
  // miss what it would match around valid text.
  kLatin1,
};

// Compiled when constructed: keep instances in function-local statics so that a run compiles
// only the patterns it uses, and each of them once.
class Regex {
 public:
  // An invalid pattern compiles to one that matches nothing; error() then says why.
  explicit Regex(std::string_view pattern, Encoding encoding = Encoding::kUtf8);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // True when the pattern matches somewhere in `text` (anchors in the pattern decide the rest).
  bool Search(std::string_view text) const;
  // Replaces every match in `text` that starts at `from` or later; `rewrite` names groups as
  // \1 ... \9. The text before `from` is context for anchors and is left as it is.
  void ReplaceAll(std::string& text, std::string_view rewrite, std::size_t from = 0) const;
  // Empty for a valid pattern.
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<re2::RE2> re_;
  std::string error_;
};

}  // namespace platform::regex
