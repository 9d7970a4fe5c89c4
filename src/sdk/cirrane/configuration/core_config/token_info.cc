/*
 * Turns a stored token into a claims record: the token is split at its dots, the middle part is
 * padded and base64-decoded, and the resulting JSON is read through the field tables below. A
 * failure at any of these steps yields an empty record, not an error. The tables and the time
 * codec are template specialisations, so they must stay ahead of the code that instantiates them.
 */
#include "sdk/cirrane/configuration/core_config/token_info.h"

#include <vector>

#include "platform/base64/base64.h"
#include "platform/json/record.h"
#include "platform/text/split.h"

namespace platform::json {

using sdk::cirrane::configuration::core_config::AccountsInfo;
using sdk::cirrane::configuration::core_config::IAMTokenInfo;
using sdk::cirrane::configuration::core_config::jsonTime;
using sdk::cirrane::configuration::core_config::UAATokenInfo;

template <>
struct Codec<jsonTime> {
  static void Write(Writer& w, const jsonTime& t) { w.Int(t.time.time_since_epoch().count()); }
  static bool IsEmpty(const jsonTime& t) { return t == jsonTime{}; }
  static Result<void> Read(const Value& v, jsonTime& out) {
    std::int64_t seconds = 0;
    // An unreadable number returns before out is touched.
    if (auto r = Codec<std::int64_t>::Read(v, seconds); !r) return r;
    out.time = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    return {};
  }
};

template <>
struct RecordTraits<AccountsInfo> {
  static constexpr auto kFields = std::tuple{
      Field("bss", &AccountsInfo::AccountID),
      Field("ktr", &AccountsInfo::KTRAccountID),
  };
};

template <>
struct RecordTraits<IAMTokenInfo> {
  using R = IAMTokenInfo;
  // Pairs each JSON claim name with its member. "account" is a nested object read through the
  // AccountsInfo table, and "exp" goes through the jsonTime codec.
  static constexpr auto kFields = std::tuple{
      Field("iam_id", &R::IAMID),         Field("id", &R::ID),
      Field("realmid", &R::RealmID),      Field("identifier", &R::Identifier),
      Field("given_name", &R::Firstname), Field("family_name", &R::Lastname),
      Field("name", &R::Fullname),        Field("email", &R::UserEmail),
      Field("account", &R::Accounts),     Field("sub", &R::Subject),
      Field("sub_type", &R::SubjectType), Field("exp", &R::Expiray),
      Field("iss", &R::Issuer),           Field("grant_type", &R::GrantType),
      Field("scope", &R::Scope),
  };
};

template <>
struct RecordTraits<UAATokenInfo> {
  static constexpr auto kFields = std::tuple{
      Field("user_name", &UAATokenInfo::Username),
      Field("email", &UAATokenInfo::Email),
      Field("user_id", &UAATokenInfo::UserGUID),
  };
};

}  // namespace platform::json

namespace sdk::cirrane::configuration::core_config {
namespace {

// Any failure, even of one claim, gives the empty record.
template <class Info>
Info DecodeClaims(std::string_view token) {
  Info info;
  const std::optional<std::string> claims = decodeAccessToken(token);
  // Returns a fresh record instead of info, which a failed decode may have left partly filled.
  if (!claims || !platform::json::DecodeText(*claims, info)) return Info{};
  return info;
}

}  // namespace

std::optional<std::string> base64Decode(std::string_view text) {
  auto bytes = platform::base64::Decode(text);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::optional<std::string> decodeAccessToken(std::string_view token) {
  const std::vector<std::string_view> parts = platform::text::Split(token, '.');
  // "Bearer a.b.c" gives three parts. The prefix stays in the first, which is not used, so it
  // needs no stripping; parts after the third are ignored.
  if (parts.size() < 3) return std::nullopt;
  std::string claims(parts[1]);
  // Tokens usually drop the "=" padding that the decoder expects. Six characters get "==" and
  // seven get "=", both making eight. A remainder of 1 is left alone, as no valid base64 text has
  // that length. Once the first test has padded, the size is a multiple of 4 and the second cannot
  // match.
  if (claims.size() % 4 == 2) claims += "==";
  if (claims.size() % 4 == 3) claims += "=";
  if (auto bytes = base64Decode(claims)) return bytes;
  // Issued tokens use the URL-safe alphabet; without this their e-mail claim would vanish.
  auto url_safe = platform::base64::Decode(claims, platform::base64::Alphabet::kUrlSafe);
  if (!url_safe) return std::nullopt;
  return std::move(*url_safe);
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) { return DecodeClaims<IAMTokenInfo>(token); }

UAATokenInfo NewUAATokenInfo(std::string_view token) { return DecodeClaims<UAATokenInfo>(token); }

}  // namespace sdk::cirrane::configuration::core_config
