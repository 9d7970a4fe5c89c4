// A regular expression over bytes: every byte is one character (Latin-1), so that text holding
// invalid UTF-8 can never make a pattern miss what it would match around valid text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace platform::terminal {

class BytePattern {
 public:
  // `pattern` is RE2 syntax over ASCII; an invalid pattern is a programming error and aborts.
  explicit BytePattern(std::string_view pattern);
  ~BytePattern();
  BytePattern(const BytePattern&) = delete;
  BytePattern& operator=(const BytePattern&) = delete;

  // Replaces every match in `text`; `rewrite` names groups as \1 ... \9.
  void ReplaceAll(std::string& text, std::string_view rewrite) const;

 private:
  std::unique_ptr<re2::RE2> re_;
};

}  // namespace platform::terminal
