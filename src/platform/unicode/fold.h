// Letter case of Unicode text, one code point at a time (no context-dependent mappings).
#pragma once

#include <string>
#include <string_view>

namespace platform::unicode {

// Equal under simple case folding ("Kelvin" with U+212A equals "kelvin"). Invalid UTF-8 bytes
// compare as themselves.
bool EqualFold(std::string_view a, std::string_view b);

// Each code point mapped to its lower-case form; invalid bytes are kept.
std::string ToLower(std::string_view text);

}  // namespace platform::unicode
