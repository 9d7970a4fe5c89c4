// The REST client: sends a built request through an HTTP transport, offers default headers to it,
// and reads a JSON answer into a record of the caller's, or copies the body to a sink.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/http/http.h"
#include "platform/json/record.h"
#include "platform/result.h"
#include "platform/terminal/stream.h"
#include "sdk/common/rest/request.h"

namespace sdk::common::rest {

// Where Do puts a body: nowhere, a record (the body's first JSON value is decoded into it), or a
// byte sink (the body is written to it whole).
class Target {
 public:
  Target() = default;
  template <platform::json::HasCodec T>
  Target(T& value)
      : decode_([&value](const platform::json::Value& v) {
          return platform::json::Decode(v, value);
        }) {}
  Target(platform::terminal::Writer& sink) : sink_(&sink) {}

  bool empty() const { return !decode_ && sink_ == nullptr; }

 private:
  friend class Client;
  std::function<platform::Result<void>(const platform::json::Value&)> decode_;
  platform::terminal::Writer* sink_ = nullptr;
};

// "empty response body": a success whose body holds nothing (or only blanks) to decode.
inline const platform::Error ErrEmptyResponseBody = platform::MakeError("empty response body");

// The error of an answer outside 200..299, of kind kErrorResponse, with `status` and `body` set:
// "Error response from server. Status code: %v; message: %v".
platform::Error ErrorResponse(int status, std::string body);

class Client {
 public:
  // The transport to send with; none means a default transport.
  std::shared_ptr<platform::http::Transport> HTTPClient;
  // Offered to every request: a name the request does not carry gets all its values.
  HeaderMap DefaultHeader;

  // Builds `request` with the default header (BuildWithDefaults) and sends it. On
  // 200..299 the body goes into `result` (none: it is left alone). Otherwise, when `error`
  // takes the body, the response comes back with no error and the caller reads its status;
  // else the error is ErrorResponse. A failed exchange is the transport's error.
  platform::Result<platform::http::Response> Do(const Request& request, Target result = {},
                                                Target error = {}) const;
};

// A client over a default transport with no default header.
Client NewClient();

}  // namespace sdk::common::rest
