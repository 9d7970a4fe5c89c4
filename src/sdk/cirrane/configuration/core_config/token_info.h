// The claims read out of a stored access token ("Bearer header.claims.signature"). No signature or
// expiry check: the claims are for display only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::cirrane::configuration::core_config {

// A point in time whose JSON form is an integer count of seconds since the epoch.
struct jsonTime {
  std::chrono::sys_seconds time{};
  bool operator==(const jsonTime&) const = default;
};

struct AccountsInfo {
  std::string AccountID;     // "bss"
  std::string KTRAccountID;  // "ktr"
  bool operator==(const AccountsInfo&) const = default;
};

struct IAMTokenInfo {
  std::string IAMID, ID, RealmID, Identifier, Firstname, Lastname, Fullname, UserEmail;
  AccountsInfo Accounts;
  std::string Subject, SubjectType;
  jsonTime Expiray;
  std::string Issuer, GrantType, Scope;
  bool operator==(const IAMTokenInfo&) const = default;
};

struct UAATokenInfo {
  std::string Username, Email, UserGUID;
  bool operator==(const UAATokenInfo&) const = default;
};

// The claims, or the empty record when the token cannot be taken apart. Never fails.
IAMTokenInfo NewIAMTokenInfo(std::string_view token);
UAATokenInfo NewUAATokenInfo(std::string_view token);

// The claims part of a stored token, padded and decoded; nullopt when it cannot be taken apart.
std::optional<std::string> decodeAccessToken(std::string_view token);

// Standard alphabet with "=" padding; line breaks are skipped.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace sdk::cirrane::configuration::core_config
