#include "platform/unicode/fold.h"

#include <utf8proc.h>

#include <algorithm>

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

// The code point's full case folding; at most three code points.
utf8proc_ssize_t FullFold(utf8proc_int32_t cp, utf8proc_int32_t (&out)[4]) {
  int boundclass = UTF8PROC_BOUNDCLASS_START;
  return utf8proc_decompose_char(cp, out, 4, UTF8PROC_CASEFOLD, &boundclass);
}

// The one code point `cp` stands for under simple case folding. Where the full folding expands
// (ẞ to "ss", İ to "i" and a dot), the simple one is the lower-case form only if that expands
// alike: ẞ folds to ß, while İ folds to itself and not to "i".
utf8proc_int32_t SimpleFold(utf8proc_int32_t cp) {
  // ASCII without a table look-up.
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
  utf8proc_int32_t full[4];
  const utf8proc_ssize_t n = FullFold(cp, full);
  if (n == 1) return full[0];
  const utf8proc_int32_t lower = utf8proc_tolower(cp);
  if (lower == cp) return cp;
  utf8proc_int32_t other[4];
  return FullFold(lower, other) == n && std::equal(full, full + n, other) ? lower : cp;
}

}  // namespace

bool EqualFold(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const utf8proc_int32_t x = Next(a, i), y = Next(b, j);
    if (x == y) continue;
    if (x < 0 || y < 0 || SimpleFold(x) != SimpleFold(y)) return false;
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
