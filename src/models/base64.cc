#include "models/base64.h"

#include "platform/base64/base64.h"

namespace models {

std::string EncodeBase64(const Base64& value) { return platform::base64::Encode(value.bytes); }

platform::Result<Base64> DecodeBase64(std::string_view text) {
  using platform::base64::Alphabet, platform::base64::LineBreaks;
  auto bytes = platform::base64::Decode(text, Alphabet::kStandard, LineBreaks::kRefused);
  if (!bytes) return bytes.error();
  return Base64{std::move(*bytes)};
}

}  // namespace models
