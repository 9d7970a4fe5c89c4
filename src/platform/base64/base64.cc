/*
 * Converts bytes to padded base64 and back, moving three bytes or four characters at a time
 * through one integer that holds the group's 24 bits. Encoding picks letters from the chosen
 * alphabet; decoding looks them up in a reverse table built from the same alphabet at compile
 * time. Decoding stops at the first bad character and reports its place in the caller's text.
 */
#include "platform/base64/base64.h"

#include <array>
#include <vector>

namespace platform::base64 {
namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<int, 256> Reverse(std::string_view letters) {
  std::array<int, 256> table{};
  // -1 marks a byte outside the alphabet, "=" included; 0 could not, as it is the value of "A".
  for (int& v : table) v = -1;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    table[static_cast<unsigned char>(letters[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr std::array<int, 256> kStandardReverse = Reverse(kStandard);
constexpr std::array<int, 256> kUrlSafeReverse = Reverse(kUrlSafe);

Error Malformed(std::size_t at) {
  return MakeError("illegal base64 data at input byte " + std::to_string(at));
}

}  // namespace

std::string Encode(std::string_view bytes, Alphabet alphabet) {
  const std::string_view letters = alphabet == Alphabet::kStandard ? kStandard : kUrlSafe;
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    unsigned v = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      v = v << 8 | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      // A group of n bytes gives n + 1 letters and "=" fills the rest: "M" (0x4D) makes v
      // 0x4D0000, whose first two sextets, 19 and 16, give "TQ==".
      out += j <= n ? letters[v >> (18 - 6 * j) & 63] : '=';
    }
  }
  return out;
}

Result<std::string> Decode(std::string_view text, Alphabet alphabet, LineBreaks line_breaks) {
  const std::array<int, 256>& reverse =
      alphabet == Alphabet::kStandard ? kStandardReverse : kUrlSafeReverse;
  // Positions in `text` of the characters that count, skipped line breaks left out.
  const bool skip = line_breaks == LineBreaks::kSkipped;
  // at[k] is the place of chars[k] in `text`, so errors still count the skipped line breaks.
  std::string chars;
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (skip && (text[i] == '\r' || text[i] == '\n')) continue;
    chars += text[i];
    at.push_back(i);
  }
  // An unfinished last group is reported at its first character.
  if (chars.size() % 4 != 0) return Malformed(at[chars.size() / 4 * 4]);
  std::string out;
  out.reserve(chars.size() / 4 * 3);
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    const bool last = i + 4 == chars.size();
    int pad = 0;
    // Only the last group may be padded. Any other "=" goes to the table and fails there: "TQ=A"
    // is refused at byte 2.
    if (last && chars[i + 3] == '=') pad = chars[i + 2] == '=' ? 2 : 1;
    unsigned v = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const int d = j < 4 - static_cast<std::size_t>(pad)
                        ? reverse[static_cast<unsigned char>(chars[i + j])]
                        : 0;
      if (d < 0) return Malformed(at[i + j]);
      v = v << 6 | static_cast<unsigned>(d);
    }
    out += static_cast<char>(v >> 16 & 255);
    if (pad < 2) out += static_cast<char>(v >> 8 & 255);
    if (pad < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

}  // namespace platform::base64
