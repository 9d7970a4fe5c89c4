#include "sdk/cirrane/configuration/core_config/token_info.h"

#include <array>
#include <vector>

#include "platform/json/record.h"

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
  if (!claims || !platform::json::DecodeText(*claims, info)) return Info{};
  return info;
}

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Trailing bits of the last character need not be zero; a length that leaves 1 when divided by 4,
// a character outside the alphabet and misplaced padding are errors.
std::optional<std::string> Decode(std::string_view text, std::string_view alphabet) {
  std::array<int, 256> index;
  index.fill(-1);
  for (size_t i = 0; i < alphabet.size(); ++i)
    index[static_cast<unsigned char>(alphabet[i])] = int(i);

  std::string chars;
  for (char c : text) {
    if (c != '\r' && c != '\n') chars += c;
  }
  if (chars.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t at = 0; at < chars.size(); at += 4) {
    const bool last = at + 4 == chars.size();
    int pad = 0;
    if (last && chars[at + 3] == '=') pad = chars[at + 2] == '=' ? 2 : 1;
    unsigned group = 0;
    for (int i = 0; i < 4; ++i) {
      int v = 0;
      if (i < 4 - pad) {
        v = index[static_cast<unsigned char>(chars[at + i])];
        if (v < 0) return std::nullopt;
      }
      group = (group << 6) | unsigned(v);
    }
    out += char((group >> 16) & 0xff);
    if (pad < 2) out += char((group >> 8) & 0xff);
    if (pad < 1) out += char(group & 0xff);
  }
  return out;
}

}  // namespace

std::optional<std::string> base64Decode(std::string_view text) { return Decode(text, kStandard); }

std::optional<std::string> decodeAccessToken(std::string_view token) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = token.find('.', start);
    parts.push_back(token.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  std::string claims(parts[1]);
  if (claims.size() % 4 == 2) claims += "==";
  if (claims.size() % 4 == 3) claims += "=";
  if (auto bytes = base64Decode(claims)) return bytes;
  // Issued tokens use the URL-safe alphabet; without this their e-mail claim would vanish.
  return Decode(claims, kUrlSafe);
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) { return DecodeClaims<IAMTokenInfo>(token); }

UAATokenInfo NewUAATokenInfo(std::string_view token) { return DecodeClaims<UAATokenInfo>(token); }

}  // namespace sdk::cirrane::configuration::core_config
