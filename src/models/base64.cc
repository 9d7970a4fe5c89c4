#include "models/base64.h"

#include <string>

#include "platform/base64/base64.h"

namespace models {

std::string EncodeBase64(const Base64& value) { return platform::base64::Encode(value.bytes); }

platform::Result<Base64> DecodeBase64(std::string_view text) {
  // The shared decoder skips line breaks; in a JSON value they are refused like any other
  // character outside the alphabet, so they are handed over as one.
  std::string strict(text);
  for (char& c : strict) {
    if (c == '\r' || c == '\n') c = '!';
  }
  platform::Result<std::string> bytes = platform::base64::Decode(strict);
  if (!bytes) return bytes.error();
  return Base64{std::move(*bytes)};
}

}  // namespace models
