// A regular expression over UTF-8 text, in RE2 syntax.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace platform::regex {

class Regex {
 public:
  // An invalid pattern compiles to one that matches nothing; error() then says why.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // True when the pattern matches somewhere in `text` (anchors in the pattern decide the rest).
  bool Search(std::string_view text) const;
  // Empty for a valid pattern.
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<re2::RE2> re_;
  std::string error_;
};

}  // namespace platform::regex
