#include "platform/unicode/fold.h"

#include <utf8proc.h>

#include "platform/unicode/utf8.h"

namespace platform::unicode {
namespace {

// The next code point at `at`, or -1 - byte for a byte that starts no valid sequence.
utf8proc_int32_t Next(std::string_view s, std::size_t& at) {
  const Decoded d = DecodeAt(s, at);
  const utf8proc_int32_t key = d.valid() ? d.code_point : -1 - static_cast<unsigned char>(s[at]);
  at += d.length;
  return key;
}

}  // namespace

bool EqualFold(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const utf8proc_int32_t x = Next(a, i), y = Next(b, j);
    if (x == y) continue;
    if (x < 0 || y < 0) return false;
    // Two code points share a folding orbit when their upper or their lower forms agree.
    if (utf8proc_toupper(x) != utf8proc_toupper(y) && utf8proc_tolower(x) != utf8proc_tolower(y)) {
      return false;
    }
  }
  return i == a.size() && j == b.size();
}

std::string ToLower(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const utf8proc_int32_t cp = Next(text, at);
    if (cp < 0) {
      out += text[start];
      continue;
    }
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_tolower(cp), buffer);
    out.append(reinterpret_cast<const char*>(buffer), std::size_t(n));
  }
  return out;
}

}  // namespace platform::unicode
