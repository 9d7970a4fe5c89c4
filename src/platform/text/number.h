// Reading a whole text as a decimal number or a truth value.
#pragma once

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

namespace platform::text {

// The number that `text` spells, all of it: digits with a "-" sign for signed and floating kinds,
// a "+" as well (but not "+-"), and for floating kinds also fractions, exponents, "inf" and
// "nan". No blanks, no other base; a value out of the kind's range is no number.
template <class N>
std::optional<N> ParseNumber(std::string_view text) {
  if constexpr (std::is_signed_v<N>) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  }
  N value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "1", "t", "T", "TRUE", "true", "True" and their counterparts "0", "f", ... "False"; nothing
// else (no blanks, no other spelling) is a truth value.
inline std::optional<bool> ParseBool(std::string_view text) {
  for (std::string_view yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == yes) return true;
  }
  for (std::string_view no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

}  // namespace platform::text
