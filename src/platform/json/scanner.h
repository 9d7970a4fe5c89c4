// The scanner behind Scan: how it lexes a string or a number as the parser does, and what it
// holds while it reads. The scan is in document.cc, the fault it gives in fault.cc; only those
// two include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/json/document.h"

namespace platform::json {
namespace detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline constexpr std::size_t kNone = std::string_view::npos;

// A string or number token as the parser lexes it.
struct Lexed {
  // Past a token: a string's closing quote, the byte after a number. Else the byte the parser
  // refuses, or the end of the text.
  std::size_t end = 0;
  bool ok = false;
  bool plain = true;             // a string whose content is its text
  bool readable = true;          // a number that a double holds
  std::size_t boundary = kNone;  // see LexString
};

// The string whose opening quote is at `at`. A character of its content starts at every place
// of a run of plain bytes and after every escape and other character; `boundary` is the first
// such place at `from` or past it, where a piece of the string may start.
Lexed LexString(std::string_view s, std::size_t at, std::size_t from = kNone);
Lexed LexNumber(std::string_view s, std::size_t at);

// What the parser expects next, between two tokens.
enum class Want {
  kValue,   // at the start, after a colon or after an array's comma
  kEntry,   // after "[": a value or "]"
  kMember,  // after "{": a key or "}"
  kKey,     // after an object's comma
  kColon,   // after a key
  kMore,    // after a value in an object or array: a comma or its end
  kEnd,     // after the whole value
};

}  // namespace detail

// Reads a text's grammar once, token by token, as the parser does; indexes it into a Document
// when asked, and otherwise says where it stops being JSON.
class Scanner {
 public:
  Scanner(std::string_view text, const ScanOptions& options)
      : s_(text), options_(options), document_(text) {
    // A Document holds places of 31 bits.
    options_.index = options.index && text.size() < Document::kNotPlain;
    // A guess from typical answers, so that the index rarely grows: a token per 16 bytes.
    if (options_.index) document_.tokens_.reserve(text.size() / 16 + 4);
  }

  Scanned Run();

 private:
  using Want = detail::Want;
  struct Open {
    char kind;  // '{' or '['
    std::uint32_t token;
  };

  void Push(std::size_t at, std::uint32_t extra = 0) {
    if (options_.index) {
      document_.tokens_.push_back({static_cast<std::uint32_t>(at), extra});
    }
  }
  std::uint32_t Tokens() const { return static_cast<std::uint32_t>(document_.tokens_.size()); }
  // Reads the string that starts at `i` and moves past it; false where it is none.
  bool String(std::size_t& i) {
    const detail::Lexed string = detail::LexString(s_, i);
    if (!string.ok) return false;
    Push(i,
         static_cast<std::uint32_t>(string.end - i - 1) | (string.plain ? 0 : Document::kNotPlain));
    i = string.end + 1;
    return true;
  }
  Want AfterValue() const { return open_.empty() ? Want::kEnd : Want::kMore; }
  Fault FaultAt(std::size_t token, Want want) const;

  std::string_view s_;
  ScanOptions options_;
  Document document_;
  std::vector<Open> open_;  // innermost last
  bool rewritten_ = false;  // Parse reads the text only after rewriting some of it
};

}  // namespace platform::json
