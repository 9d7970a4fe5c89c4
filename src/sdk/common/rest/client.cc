/*
 * Sends one request and sorts the reply by status: a 2xx body goes to the result target, any other
 * to the error target or into an Error. Take fills either target, writing raw bytes to a sink or
 * decoding the first JSON value.
 */
#include "sdk/common/rest/client.h"

#include <string>

#include "platform/json/parse.h"

namespace sdk::common::rest {
namespace {

namespace http = platform::http;

bool IsBlank(std::string_view body) {
  return body.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Puts `body` into `target`; an empty or blank body has no JSON value to decode.
platform::Result<void> Take(
    const std::function<platform::Result<void>(const platform::json::Value&)>& decode,
    platform::terminal::Writer* sink, std::string_view body) {
  // A sink comes before the blank check, so it is handed even an empty body.
  if (sink != nullptr) return sink->Write(body);
  if (IsBlank(body)) return ErrEmptyResponseBody;
  platform::Result<platform::json::Value> value = platform::json::ParseFirst(body);
  if (!value) return value.error();
  return decode(*value);
}

}  // namespace

platform::Error ErrorResponse(int status, std::string body) {
  platform::Error error = platform::MakeError(
      "Error response from server. Status code: " + std::to_string(status) + "; message: " + body,
      platform::ErrorKind::kErrorResponse);
  error.status = status;
  // Moved last, since the message above still reads it.
  error.body = std::move(body);
  return error;
}

platform::Result<http::Response> Client::Do(const Request& request, Target result,
                                            Target error) const {
  platform::Result<http::Request> built = BuildWithDefaults(request, DefaultHeader);
  if (!built) return built.error();
  http::Request& out = *built;

  std::shared_ptr<http::Transport> transport = HTTPClient;
  if (!transport) transport = http::NewTransport({});
  platform::Result<http::Response> sent = transport->RoundTrip(out);
  if (!sent) return sent.error();
  http::Response& response = *sent;

  if (response.status < 200 || response.status > 299) {
    // A reply taken here returns as a success, so the caller must check its status; a 502 with an
    // HTML page fails to parse and becomes an ErrorResponse instead.
    if (!response.body.empty() && !error.empty() &&
        Take(error.decode_, error.sink_, response.body)) {
      return std::move(response);
    }
    return ErrorResponse(response.status, std::move(response.body));
  }
  if (result.empty()) return std::move(response);
  // A 204 without a body gives ErrEmptyResponseBody when the result is to be decoded.
  if (auto taken = Take(result.decode_, result.sink_, response.body); !taken) return taken.error();
  return std::move(response);
}

Client NewClient() { return Client{}; }

}  // namespace sdk::common::rest
