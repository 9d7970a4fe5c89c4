#include "models/base64.h"

#include <string>

#include "platform/base64/base64.h"

namespace models {

std::string EncodeBase64(const Base64& value) { return platform::base64::Encode(value.bytes); }

platform::Result<Base64> DecodeBase64(std::string_view text) {
  // In a JSON value a line break is a character outside the alphabet like any other.
  platform::Result<std::string> bytes = platform::base64::Decode(
      text, platform::base64::Alphabet::kStandard, platform::base64::LineBreaks::kRefused);
  if (!bytes) return bytes.error();
  return Base64{std::move(*bytes)};
}

}  // namespace models
