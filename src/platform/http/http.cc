/*
 * Looks up header values by a linear scan and respells header names, changing only those made
 * wholly of token characters.
 */
#include "platform/http/http.h"

#include <cstring>

#include "platform/text/ascii.h"

namespace platform::http {
namespace {

bool IsTokenChar(unsigned char c) {
  // strchr also matches its string's terminating NUL, so without the zero test a NUL byte would
  // pass as a token character.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

}  // namespace

std::string_view HeaderValue(const Header& header, std::string_view name) {
  for (const auto& [key, value] : header) {
    // The view points into `header` and must not outlive that line.
    if (text::EqualFoldAscii(key, name)) return value;
  }
  return {};
}

std::string CanonicalHeaderKey(std::string_view name) {
  for (unsigned char c : name) {
    if (!IsTokenChar(c)) return std::string(name);
  }
  std::string out(name);
  bool upper = true;
  for (char& c : out) {
    c = upper ? text::AsciiUpper(c) : text::AsciiLower(c);
    // Each hyphen raises the next letter: "x-REQUEST-id" becomes "X-Request-Id".
    upper = c == '-';
  }
  return out;
}

}  // namespace platform::http
