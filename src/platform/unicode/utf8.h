// UTF-8 decoding, one code point at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::unicode {

inline constexpr std::int32_t kInvalid = -1;

// What one step of decoding reads.
struct Decoded {
  std::int32_t code_point;  // kInvalid for a byte that starts no valid sequence
  std::size_t length;       // 1 to 4 bytes; 1 for an invalid byte
  constexpr bool valid() const { return code_point != kInvalid; }
};

// Decodes the sequence at text[at], which must lie inside `text`. A byte that starts no valid
// sequence (a stray continuation byte, a truncated, overlong or surrogate sequence, or one above
// U+10FFFF) is a unit of its own, so that the next step starts at the following byte; what such
// a byte stands for is the caller's choice.
constexpr Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  constexpr Decoded kBad{kInvalid, 1};
  const unsigned char b = byte(0);
  if (b < 0x80) return {b, 1};
  std::size_t n = 0;
  std::int32_t code_point = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    code_point = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    code_point = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    code_point = b & 0x07;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return kBad;
  }
  if (text.size() - at < n) return kBad;
  if (byte(1) < lo || byte(1) > hi) return kBad;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return kBad;
    code_point = (code_point << 6) | (byte(k) & 0x3F);
  }
  return {code_point, n};
}

// Appends the UTF-8 form of `code_point`, which must be a Unicode scalar value (no surrogate, at
// most U+10FFFF).
inline void AppendUtf8(std::string& out, std::int32_t code_point) {
  const auto cp = static_cast<std::uint32_t>(code_point);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else if (cp < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {
        static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
        static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 4);
  }
}

}  // namespace platform::unicode
