/*
 * Walks C++ source with a single cursor, i_, instead of parsing it. The Skip helpers move the
 * cursor past comments, space and literals and mostly report whether they found one; Calls and
 * StringLiterals are loops over them. Each scan makes a new Scanner, since a loop leaves the
 * cursor at the end. The scan of a folder repeats the call scan for each source file and joins the
 * results.
 */
#include "support/literal_scan.h"

#include <algorithm>
#include <map>

#include "platform/unicode/utf8.h"
#include "support/run.h"

namespace support {

namespace {

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

class Scanner {
 public:
  Scanner(const std::string& text, const std::string& file, std::string_view name)
      : s_(text), file_(file), name_(name) {}

  std::vector<Literal> Calls() {
    std::vector<Literal> calls;
    while (i_ < s_.size()) {
      // Right after an identifier character a quote opens no literal: in `1'000` it only separates
      // digits, and taking it for a character literal would swallow the code up to the next quote.
      const bool token_start = i_ == 0 || !IsIdentChar(s_[i_ - 1]);
      if (SkipComment() || (token_start && SkipLiteral(nullptr))) continue;
      if (!IsIdentChar(s_[i_])) {
        ++i_;
        continue;
      }
      const std::size_t start = i_;
      while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
      // The whole identifier is compared, so with the name `T` neither `Type` nor `GetT` matches.
      if (s_.compare(start, i_ - start, name_) != 0) continue;
      const std::size_t after_name = i_;
      SkipSpace();
      if (i_ >= s_.size() || s_[i_] != '(') continue;
      ++i_;
      SkipSpace();
      std::string text;
      const bool literal = SkipLiteralRun(text);
      // Only a comma or closing parenthesis shows that the literal is the whole argument; after
      // `T("a" + b)` nothing is recorded and the scan goes on at the `+`.
      if (literal && i_ < s_.size() && (s_[i_] == ',' || s_[i_] == ')')) {
        // The line is that of the function's name, even where the literal stands on a later one.
        calls.push_back({std::move(text), file_, LineOf(start)});
      } else if (!literal) {
        i_ = after_name;  // the argument may hold calls of its own
      }
    }
    return calls;
  }

  std::vector<Literal> StringLiterals() {
    std::vector<Literal> found;
    while (i_ < s_.size()) {
      if (SkipComment()) continue;
      const bool token_start = i_ == 0 || !IsIdentChar(s_[i_ - 1]);
      const std::size_t start = i_;
      std::string text;
      if (token_start && SkipLiteralRun(text)) {
        found.push_back({std::move(text), file_, LineOf(start)});
      } else if (!token_start || !SkipLiteral(nullptr)) {  // a character literal is no text
        ++i_;
      }
    }
    return found;
  }

 private:
  std::size_t LineOf(std::size_t pos) const {
    return 1 + std::count(s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
  }

  bool SkipComment() {
    if (s_.compare(i_, 2, "//") == 0) {
      // A comment at the end of the text may have no newline; min turns npos into the text's size.
      i_ = std::min(s_.find('\n', i_), s_.size());
      return true;
    }
    if (s_.compare(i_, 2, "/*") == 0) {
      const std::size_t end = s_.find("*/", i_ + 2);
      i_ = end == std::string::npos ? s_.size() : end + 2;
      return true;
    }
    return false;
  }

  void SkipSpace() {
    while (i_ < s_.size()) {
      if (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r') {
        ++i_;
      } else if (!SkipComment()) {
        return;
      }
    }
  }

  // Adjacent string literals from the position on, and the space after them; their text is
  // appended to `text`. False when no string literal stands there.
  bool SkipLiteralRun(std::string& text) {
    bool any = false;
    while (i_ < s_.size() && SkipLiteral(&text)) {
      any = true;
      SkipSpace();
    }
    return any;
  }

  // A string or character literal at the position, with its encoding prefix and "R" if any;
  // its text is appended to `out` when given.
  bool SkipLiteral(std::string* out) {
    std::size_t j = i_;
    // The first match wins, so "u8" must come before "u"; otherwise `u8"a"` would leave the 8
    // where the quote is expected.
    for (std::string_view prefix : {"u8", "u", "U", "L"}) {
      if (s_.compare(j, prefix.size(), prefix) == 0) {
        j += prefix.size();
        break;
      }
    }
    const bool raw = s_.compare(j, 2, "R\"") == 0;
    if (raw) ++j;
    // i_ has not moved yet, so a word such as `until`, which merely begins with a prefix letter,
    // is left whole for the caller.
    if (j >= s_.size() || (s_[j] != '"' && s_[j] != '\'')) return false;
    const char quote = s_[j];
    // Callers that want text get strings only. With nullptr, character literals are skipped as
    // well, so that the quote inside `'"'` does not open a string.
    if (quote == '\'' && out != nullptr) return false;
    if (raw) {
      const std::size_t open = s_.find('(', j);
      // The delimiter between the quote and the parenthesis is part of the closing mark:
      // `R"x(a)b)x"` closes at `)x"` and gives `a)b`.
      const std::string close = ")" + s_.substr(j + 1, open - j - 1) + "\"";
      const std::size_t end = s_.find(close, open);
      if (out) *out += s_.substr(open + 1, end - open - 1);
      i_ = end + close.size();
      return true;
    }
    std::string text;
    for (j = j + 1; j < s_.size() && s_[j] != quote; ++j) {
      if (s_[j] != '\\') {
        text += s_[j];
        continue;
      }
      // Each branch below leaves j on the last character of its escape, because the loop's own
      // step then moves past it.
      const char e = s_[++j];
      static const std::map<char, char> kSimple = {
          {'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},  {'b', '\b'}, {'f', '\f'},
          {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'}};
      if (auto it = kSimple.find(e); it != kSimple.end()) {
        text += it->second;
      } else if (e == 'x') {
        std::size_t n = 0;
        text += static_cast<char>(std::stoul(s_.substr(j + 1), &n, 16));
        j += n;
      } else if (e == 'u' || e == 'U') {
        const std::size_t digits = e == 'u' ? 4 : 8;
        platform::unicode::AppendUtf8(
            text, static_cast<std::int32_t>(std::stoul(s_.substr(j + 1, digits), nullptr, 16)));
        j += digits;
      } else {  // octal, up to three digits
        // The digits begin at j itself, not after a letter, so j moves by n - 1: `\101` has n = 3,
        // gives 65, which is `A`, and leaves j on the last digit.
        std::size_t n = 0;
        while (n < 3 && s_[j + n] >= '0' && s_[j + n] <= '7') ++n;
        text += static_cast<char>(std::stoul(s_.substr(j, n), nullptr, 8));
        j += n - 1;
      }
    }
    if (out) *out += text;
    i_ = j + 1;
    return true;
  }

  // The text and file name are held by reference, so both must outlive the Scanner.
  const std::string& s_;
  const std::string& file_;
  std::string_view name_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<Literal> ScanLiteralCalls(const std::string& source, const std::string& file,
                                      std::string_view name) {
  return Scanner(source, file, name).Calls();
}

std::vector<Literal> ScanStringLiterals(const std::string& source, const std::string& file) {
  return Scanner(source, file, "").StringLiterals();
}

std::vector<Literal> ScanLiteralCallsBelow(const std::filesystem::path& root,
                                           std::string_view name) {
  namespace fs = std::filesystem;
  std::vector<Literal> calls;
  // The iterator's order is unspecified: calls keep their source order within a file, but the
  // files may come in any order.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    auto found = ScanLiteralCalls(ReadFile(entry.path()), relative, name);
    calls.insert(calls.end(), found.begin(), found.end());
  }
  return calls;
}

}  // namespace support
