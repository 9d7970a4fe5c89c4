// What every API record shares: the rule texts its table refers to, and the generic binary form.
// A record is a plain struct plus one field table (platform::json::RecordTraits); writing,
// reading and Validate are templates over that table.
#pragma once

#include <string>
#include <string_view>

#include "models/base64.h"
#include "models/date_time.h"
#include "models/validation.h"
#include "platform/json/record.h"
#include "platform/result.h"

namespace models {

inline constexpr std::string_view kUrlPattern =
    R"(^http(s)?:\/\/([^\/?#]*)([^?#]*)(\?([^#]*))?(#(.*))?$)";
inline constexpr std::string_view kNamePattern = "^[A-Za-z][-A-Za-z0-9_]*$";
inline constexpr std::string_view kErrorCodePattern = "^[a-z]+(_[a-z]+)*$";

// Value lists that several records share.
inline constexpr std::string_view kArchitectureValues[] = {"amd64", "powerpc"};
inline constexpr std::string_view kDirectionValues[] = {"ingress", "egress"};
inline constexpr std::string_view kIPVersionValues[] = {"ipv4", "ipv6"};

// Rows that records declare alike: every "href" is a URL, every "id" a UUID, every "name" a
// name, and every date-time is always written.
template <class R, class M>
constexpr auto HrefField(M R::*member) {
  return platform::json::Field("href", member).Pattern(kUrlPattern);
}
template <class R, class M>
constexpr auto IDField(M R::*member) {
  return platform::json::Field("id", member).Format(kFormatUUID);
}
template <class R, class M>
constexpr auto NameField(M R::*member) {
  return platform::json::Field("name", member).Pattern(kNamePattern);
}
template <class R>
constexpr auto TimeField(std::string_view key, DateTime R::*member) {
  return platform::json::Field(key, member).Always().Format(kFormatDateTime);
}

// The indentation of records written for people ("--json").
inline constexpr int kIndent = 4;

// The compact JSON text; no record gives no bytes.
template <platform::json::Record R>
std::string MarshalBinary(const R* record) {
  if (record == nullptr) return {};
  return platform::json::Encode(*record);
}

// Decodes into a fresh record and replaces `record` only when the whole text decodes.
template <platform::json::Record R>
platform::Result<void> UnmarshalBinary(R& record, std::string_view bytes) {
  R fresh{};
  platform::Result<void> decoded = platform::json::DecodeText(bytes, fresh);
  if (!decoded) return decoded;
  record = std::move(fresh);
  return {};
}

}  // namespace models
