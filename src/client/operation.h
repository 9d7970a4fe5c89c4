// An API operation is a declaration: its method, path template, parameter record, success status
// with the record that says how the answer is read, and the error statuses it maps itself. One
// generic path (APIClient::Call) fills the path, adds the query, encodes the body, sends, and
// reads the answer by these declarations; no operation has code of its own.
//
//   inline constexpr Operation<GetKeysIDParams, GetKeysIDOK> kGetKeysID{
//       .name = "GetKeysID", .method = Method::kGet, .path = "/keys/{id}", .success = 200,
//       .errors = {404, 500}};
//
// A parameter record is a record of the field table mechanism, its rows read by kind:
//  - a text field whose key is a placeholder ("{id}") fills every occurrence of it in the path,
//    escaped as one path segment;
//  - a record field (held by value, or optional) is the JSON body, sent unless left out by its
//    presence (a by-value body is always sent, an optional one when present);
//  - any other field is a query value under its key, left out as its presence says: a text when
//    empty, an optional number only when absent (a present 0 is sent).
// Every request also carries "version" with kAPIVersion.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "models/error_document.h"
#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/json/record.h"
#include "platform/result.h"
#include "platform/text/split.h"
#include "sdk/common/rest/request.h"

namespace client {

// The API version that every request is sent with, whatever the caller asks for.
inline constexpr std::string_view kAPIVersion = "2019-01-01";

enum class Method { kGet, kPost, kPut, kPatch, kDelete };

// "GET", "POST", "PUT", "PATCH", "DELETE".
std::string_view MethodName(Method method);

// The error statuses an operation maps to error records of its own (400, 404, 500, 504: four
// at most, which a constant declaration checks as it is compiled).
class Statuses {
 public:
  constexpr Statuses() = default;
  constexpr Statuses(std::initializer_list<int> codes) {
    for (int code : codes) codes_[size_++] = code;
  }
  constexpr bool Contains(int code) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (codes_[i] == code) return true;
    }
    return false;
  }
  constexpr const int* begin() const { return codes_.data(); }
  constexpr const int* end() const { return codes_.data() + size_; }

 private:
  std::array<int, 4> codes_{};
  std::size_t size_ = 0;
};

// A text usable as a template argument, for records that differ only in their failure paths.
template <std::size_t N>
struct FixedString {
  char text[N]{};
  constexpr FixedString(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// Success records. The type is the reader variant: how the success answer is read.
//
// The body decoded into Payload. An empty body, or one of `null`, is refused as NoRecord: the
// record was not sent, and an empty one would be shown as if it had been.
template <class P>
struct Decoded {
  P Payload{};
};
// The same, and the first "Location" header before it ("" when there is none).
template <class P>
struct DecodedWithLocation {
  std::string Location;
  P Payload{};
};
// A 204 whose body, if any, is read as an error document; nobody reads it.
using NoContentDocument = Decoded<models::Tolvaerror>;
// A 204 whose body is not read.
struct EmptyNoContent {};

// The record of a listed error status; its text is the error document's.
using ErrorRecord = Decoded<models::Tolvaerror>;

template <class P, class S>
struct Operation {
  using Params = P;
  using Success = S;

  std::string_view name;
  Method method = Method::kGet;
  std::string_view path;
  int success = 200;
  Statuses errors{};
};

namespace detail {

using models::detail::IsOptional;

template <class M>
constexpr bool IsBody() {
  if constexpr (IsOptional<M>::value) {
    return platform::json::Record<typename M::value_type>;
  } else {
    return platform::json::Record<M>;
  }
}

template <class M>
std::string QueryText(const M& m) {
  if constexpr (IsOptional<M>::value) {
    return QueryText(*m);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return m;
  } else {
    static_assert(std::is_integral_v<M>, "a query value is a text or a number");
    return std::to_string(m);
  }
}

bool IsPlaceholder(std::string_view key);
// The refusal of a path value that would address another resource: escaping leaves dots alone,
// so "" names the collection and "." or ".." the resource itself or its parent. Its kind is
// kPathValue, its body the value.
std::optional<platform::Error> RefusedPathValue(std::string_view operation,
                                                std::string_view placeholder,
                                                std::string_view value);

// Decodes a non-empty body into `payload`, which an empty body leaves as it is.
template <class T>
platform::Result<void> DecodeBody(std::string_view body, T& payload) {
  if (body.empty()) return {};
  return platform::json::DecodeText(body, payload);
}

// The error of a listed error status: the error document's text, or the decoding failure.
platform::Error ListedError(const platform::http::Response& response);
// The error of any other status: the error document when the body is one with a text, else the
// server error with the status and the raw body.
platform::Error DefaultBranch(const platform::http::Response& response);

// The refusal of a success whose body holds no record; `method` tells whether it asked for a
// change. Of kind kNoRecord, with the status.
platform::Error NoRecordError(const platform::http::Response& response, Method method);

template <class S>
platform::Result<S> ReadSuccess(const platform::http::Response& response, Method method) {
  S record{};
  if constexpr (!std::is_same_v<S, EmptyNoContent>) {
    if constexpr (requires { record.Location; }) {
      record.Location = std::string(platform::http::HeaderValue(response.header, "Location"));
    }
    // A 204 has no body to speak of, and the server has done what was asked.
    if (response.status == 204) {
      if (!DecodeBody(response.body, record.Payload)) record.Payload = {};
      return record;
    }
    if (platform::Result<void> decoded =
            platform::json::DecodeRecordText(response.body, record.Payload);
        !decoded) {
      if (decoded.error().kind == platform::ErrorKind::kNoRecord) {
        return NoRecordError(response, method);
      }
      return decoded.error();
    }
  }
  return record;
}

}  // namespace detail

// `url` with each placeholder filled from the path fields of `params`, each value escaped as one
// path segment; a value that would address another resource is refused.
template <platform::json::Record P>
platform::Result<std::string> PopulatePath(std::string_view operation, std::string url,
                                           const P& params) {
  std::optional<platform::Error> refused;
  platform::json::ForEachField<P>([&](const auto& f) {
    using M = typename std::decay_t<decltype(f)>::Member;
    if constexpr (std::is_same_v<M, std::string>) {
      if (refused || !detail::IsPlaceholder(f.key)) return;
      const std::string& value = params.*(f.member);
      refused = detail::RefusedPathValue(operation, f.key, value);
      if (!refused)
        url = platform::text::ReplaceAll(std::move(url), f.key, platform::http::PathEscape(value));
    }
  });
  if (refused) return *refused;
  return url;
}

// Adds the body and the query values of `params`, and the API version.
template <platform::json::Record P>
void PopulateRequest(sdk::common::rest::Request& request, const P& params) {
  platform::json::ForEachField<P>([&](const auto& f) {
    using M = typename std::decay_t<decltype(f)>::Member;
    const M& m = params.*(f.member);
    if (f.presence == platform::json::Presence::kOmitEmpty &&
        platform::json::Codec<M>::IsEmpty(m)) {
      return;
    }
    if constexpr (detail::IsBody<M>()) {
      request.JSONBody(m);
    } else {
      if (detail::IsPlaceholder(f.key)) return;
      request.Query(std::string(f.key), detail::QueryText(m));
    }
  });
  request.Query("version", std::string(kAPIVersion));
}

// The operation's result for `response`, by status alone: the success record, the error of a
// listed status, or the default branch.
template <class P, class S>
platform::Result<S> Read(const Operation<P, S>& op, const platform::http::Response& response) {
  if (response.status == op.success) return detail::ReadSuccess<S>(response, op.method);
  if (op.errors.Contains(response.status)) return detail::ListedError(response);
  return detail::DefaultBranch(response);
}

}  // namespace client
