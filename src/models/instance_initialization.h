// The keys and the encrypted initial password an instance was set up with.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "models/record.h"

namespace models {

struct InstanceInitializationKeysItems0 {
  std::string Crn;
  std::string Fingerprint;
  std::string ID;
  std::string Name;
};

// Has the same four members as the key items above but is a type of its own, because its rows
// report fixed paths below "password.encryption_key".
struct InstanceInitializationPasswordEncryptionKey {
  std::string Crn;
  std::string Fingerprint;
  std::string ID;
  std::string Name;
};

struct InstanceInitializationPassword {
  // Base64 has its own text form, and its row adds no rule on length or content.
  Base64 EncryptedPassword;
  std::optional<InstanceInitializationPasswordEncryptionKey> EncryptionKey;
};

struct InstanceInitialization {
  // An entry may have no value, so check each one as well as the list before reading a key.
  std::optional<std::vector<std::optional<InstanceInitializationKeysItems0>>> Keys;
  std::optional<InstanceInitializationPassword> Password;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::InstanceInitializationKeysItems0> {
  using R = models::InstanceInitializationKeysItems0;
  // No Path on these rows: the record is a list item, and one fixed text could not say which item
  // failed.
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      Field("fingerprint", &R::Fingerprint),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
  };
};

template <>
struct platform::json::RecordTraits<models::InstanceInitializationPasswordEncryptionKey> {
  using R = models::InstanceInitializationPasswordEncryptionKey;
  // The paths go two levels down, through "password" and "encryption_key", so renaming either key
  // in the tables below means changing them too.
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      Field("fingerprint", &R::Fingerprint),
      models::IDField(&R::ID).Path("password.encryption_key.id"),
      models::NameField(&R::Name).Path("password.encryption_key.name"),
  };
};

template <>
struct platform::json::RecordTraits<models::InstanceInitializationPassword> {
  using R = models::InstanceInitializationPassword;
  static constexpr auto kFields = std::tuple{
      Field("encrypted_password", &R::EncryptedPassword),
      Field("encryption_key", &R::EncryptionKey),
  };
};

template <>
struct platform::json::RecordTraits<models::InstanceInitialization> {
  using R = models::InstanceInitialization;
  // "keys" is written even when there are none, but it is not Required, so its absence is no
  // failure. "password" asks for neither.
  static constexpr auto kFields = std::tuple{
      Field("keys", &R::Keys).Always(),
      Field("password", &R::Password),
  };
};
