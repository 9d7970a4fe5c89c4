/*
 * Supplies the HTTP word for a method and builds the errors that come from filling a path or
 * reading an answer. RefusedPathValue works on a value before it enters the URL, while
 * NoRecordError, ListedError and DefaultBranch take a response whose status or body has already
 * ruled out a success record. They share no state.
 */
#include "client/operation.h"

#include "client/errors.h"

namespace client {

std::string_view MethodName(Method method) {
  switch (method) {
    case Method::kGet:
      return "GET";
    case Method::kPost:
      return "POST";
    case Method::kPut:
      return "PUT";
    case Method::kPatch:
      return "PATCH";
    case Method::kDelete:
      return "DELETE";
  }
  return "GET";
}

namespace detail {

// Both ends must match, so an empty key or a lone "{" is no placeholder, while "{}" is one.
bool IsPlaceholder(std::string_view key) { return key.starts_with('{') && key.ends_with('}'); }

std::optional<platform::Error> RefusedPathValue(std::string_view operation,
                                                std::string_view placeholder,
                                                std::string_view value) {
  // The whole value is compared, so "a..b" or "..." passes; only an exact "", "." or ".." is
  // refused.
  if (!value.empty() && value != "." && value != "..") return std::nullopt;
  // The text names the operation, for whoever reads the error itself; the user is told of the
  // value alone, by its kind (plugin::utils::FailGotError).
  platform::Error error = platform::MakeError(
      std::string(operation) + ": the path value \"" + std::string(value) + "\" for " +
          std::string(placeholder) +
          " would address another resource (a value cannot be empty, \".\" or \"..\"); nothing "
          "was sent",
      platform::ErrorKind::kPathValue);
  error.body = std::string(value);
  return error;
}

platform::Error NoRecordError(const platform::http::Response& response, Method method) {
  platform::Error error = platform::MakeError(
      NoRecord{response.status, response.reason, method != Method::kGet}.Error(),
      platform::ErrorKind::kNoRecord);
  error.status = response.status;
  return error;
}

platform::Error ListedError(const platform::http::Response& response) {
  ErrorRecord record;
  // An empty body decodes without error and leaves Payload as constructed, so the text then comes
  // from a blank document.
  if (platform::Result<void> decoded = DecodeBody(response.body, record.Payload); !decoded) {
    return decoded.error();
  }
  return platform::MakeError(record.Payload.Error(), platform::ErrorKind::kApi);
}

platform::Error DefaultBranch(const platform::http::Response& response) {
  models::Tolvaerror document;
  // A decoding failure is not reported: it falls through to ServerError, as does a document that
  // decodes but yields no text.
  if (platform::json::DecodeText(response.body, document)) {
    std::string text = document.Error();
    if (!text.empty()) return platform::MakeError(std::move(text), platform::ErrorKind::kApi);
  }
  return platform::MakeError(ServerError{response.status, response.body}.Error());
}

}  // namespace detail
}  // namespace client
