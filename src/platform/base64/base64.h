// Base64 of RFC 4648 with "=" padding, in the standard or the URL-safe alphabet.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::base64 {

enum class Alphabet { kStandard, kUrlSafe };
enum class LineBreaks { kSkipped, kRefused };

std::string Encode(std::string_view bytes, Alphabet alphabet = Alphabet::kStandard);

// Line breaks are skipped unless refused; the trailing bits of the last character need not be
// zero. A character outside the alphabet, misplaced padding or a length that is no multiple of
// four is "illegal base64 data at input byte N".
Result<std::string> Decode(std::string_view text, Alphabet alphabet = Alphabet::kStandard,
                           LineBreaks line_breaks = LineBreaks::kSkipped);

}  // namespace platform::base64
