// The REST request builder: a method, a URL, headers, query values, form fields, files and a
// body, collected by chained calls and turned by Build into the HTTP layer's request. Every HTTP
// exchange of the system is built here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/json/record.h"
#include "platform/result.h"

namespace sdk::common::rest {

// A file of a multipart form.
struct File {
  std::string Name;     // the file name sent in the part's header
  std::string Content;  // the bytes
  std::string Type;     // the part's content type; "" means "application/octet-stream"
};

// Header names in canonical form, each with its values in the order added.
using HeaderMap = std::map<std::string, std::vector<std::string>, std::less<>>;

class Request {
 public:
  Request(std::string method, std::string url)
      : method_(std::move(method)), rawUrl_(std::move(url)) {}

  Request& Method(std::string method);
  // Adds a header value under the canonical form of `name`.
  Request& Add(std::string_view name, std::string value);
  // As Add, replacing the values the header had.
  Request& Set(std::string_view name, std::string value);
  Request& Query(std::string name, std::string value);
  Request& Field(std::string name, std::string value);
  Request& File(std::string name, rest::File file);
  // The body's bytes, sent as they are.
  Request& Body(std::string bytes);
  // The body as the compact JSON of `value`.
  template <platform::json::HasCodec T>
  Request& JSONBody(const T& value) {
    return Body(platform::json::Encode(value));
  }
  // The budget of the list whose page this request asks for (platform::http::Request::budget);
  // none: the answer is bounded alone.
  Request& Budget(platform::http::BodyBudget* budget);

  // The URL: the raw URL unchanged when no query value was added; otherwise its own query and
  // the added values, names in ascending order, written anew in form encoding. The body: a
  // multipart form when there are files; else the URL-encoded form when there are fields (with
  // its "Content-Type"); else the body, when set. Then every header value, and after them, for
  // each name of `defaults` that the request does not carry, all its values under the name's
  // canonical form. A URL holding control bytes or blanks, a header line (the request's or a
  // default's) holding a line break or NUL, and "Authorization" on a plain "http://" URL to any
  // host but this computer (localhost, a loopback address) are refused: nothing is sent.
  platform::Result<platform::http::Request> Build(const HeaderMap& defaults = {}) const;

  const std::string& method() const { return method_; }
  const std::string& url() const { return rawUrl_; }
  const HeaderMap& header() const { return header_; }
  const platform::http::Values& queryParams() const { return queryParams_; }
  const std::optional<std::string>& body() const { return body_; }

 private:
  std::string method_;
  std::string rawUrl_;
  HeaderMap header_;
  platform::http::Values queryParams_;
  platform::http::Values formParams_;
  std::map<std::string, std::vector<rest::File>, std::less<>> files_;
  std::optional<std::string> body_;
  platform::http::BodyBudget* budget_ = nullptr;
};

// Refuses a header line whose name or value holds a line break or NUL, or whose name is empty:
// nothing may put a line of its own on the wire.
platform::Result<void> CheckHeader(std::string_view name, std::string_view value);

// What a REST client sends for `request`: Build's request with `defaults`, then "Accept" and
// "Content-Type" set to "application/json" where the request has no value for them.
platform::Result<platform::http::Request> BuildWithDefaults(const Request& request,
                                                            const HeaderMap& defaults);

Request GetRequest(std::string url);
Request PostRequest(std::string url);
Request PutRequest(std::string url);
Request PatchRequest(std::string url);
Request DeleteRequest(std::string url);

}  // namespace sdk::common::rest
