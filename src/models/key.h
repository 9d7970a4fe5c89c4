// Imported public keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// These are 64-bit while Key::Length is 32-bit; values added here must also fit the narrower
// member.
inline constexpr std::int64_t kKeyLengthValues[] = {2048, 4096};
inline constexpr std::string_view kKeyTypeValues[] = {"rsa"};

struct Key {
  DateTime CreatedAt;
  std::string Crn;
  std::string Fingerprint;
  std::string Href;
  std::string ID;
  // The default 0 is not in kKeyLengthValues, so it cannot be mistaken for a real length.
  std::int32_t Length = 0;
  std::string Name;
  std::string PublicKey;
  std::optional<ResourceReference> ResourceGroup;
  std::string Type;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::Key> {
  using R = models::Key;
  // Each rule looks at one member alone. Nothing compares the public key's text with the stated
  // type, length or fingerprint, so a record can pass with values that disagree.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("fingerprint", &R::Fingerprint),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      Field("length", &R::Length).OneOf(models::kKeyLengthValues),
      models::NameField(&R::Name),
      Field("public_key", &R::PublicKey),
      Field("resource_group", &R::ResourceGroup),
      Field("type", &R::Type).OneOf(models::kKeyTypeValues),
  };
};
