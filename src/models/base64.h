// Raw bytes whose JSON form is Base64 text in the standard alphabet with "=" padding.
#pragma once

#include <string>
#include <string_view>

#include "models/text_codec.h"
#include "platform/result.h"

namespace models {

struct Base64 {
  std::string bytes;

  bool empty() const { return bytes.empty(); }
  friend bool operator==(const Base64&, const Base64&) = default;
};

std::string EncodeBase64(const Base64& value);
// Only the standard alphabet with full padding is accepted.
platform::Result<Base64> DecodeBase64(std::string_view text);

inline constexpr char kBase64Kind[] = "a Base64 string";

}  // namespace models

template <>
struct platform::json::Codec<models::Base64>
    : models::TextCodec<models::Base64, &models::EncodeBase64, &models::DecodeBase64,
                        models::kBase64Kind> {
  static bool IsEmpty(const models::Base64& v) { return v.empty(); }
};
