// The transport core behind every API operation: the full URL, the token on every request, one
// refresh and resend after a 401, and the user's words for failed exchanges.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/operation.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/common/rest/request.h"
#include "sdk/plugin/plugin_context.h"

namespace client {

using URLGetter = std::function<std::string()>;
using BeforeHandler = std::function<platform::Result<void>(sdk::common::rest::Request&)>;

class APIClient {
 public:
  // `http_client`, when set, carries every request and is not owned; otherwise each request gets
  // a transport of its own (newHTTPClient). BaseURL gives `base_url` on every call.
  APIClient(sdk::plugin::PluginContext& context, platform::http::Transport* http_client,
            std::string base_url);

  platform::http::Transport* HTTPClient = nullptr;
  // Offered to every request: a name the request does not carry gets all its values
  // (rest::BuildWithDefaults).
  sdk::common::rest::HeaderMap DefaultHeader;
  // No getter: paths are used unchanged.
  URLGetter BaseURL;
  // Runs on each request before it is sent; its error stops the call.
  BeforeHandler Before;

  // Sends one operation and reads its answer: the path filled, the query and body added, the
  // request sent (again once after a refreshed token) and the answer read as declared.
  template <class P, class S>
  platform::Result<S> Call(const Operation<P, S>& op, const P& params) {
    platform::Result<std::string> url = PopulatePath(op.name, FullURL(op.path), params);
    if (!url) return url.error();
    sdk::common::rest::Request request(std::string(MethodName(op.method)), std::move(*url));
    PopulateRequest(request, params);
    request.Budget(budget_);
    platform::Result<platform::http::Response> response = SendRequest(request);
    if (!response) return response.error();
    return Read(op, *response);
  }

  // An absolute "http://" or "https://" path (in any letter case) unchanged; else the base URL
  // and the cleaned path, with "https://" in front unless the base names one of those schemes.
  std::string FullURL(std::string_view path) const;

  // Authenticates and sends `request`; on a 401 refreshes the token and sends it once more. The
  // answer of the last send, whatever its status, or the failure.
  platform::Result<platform::http::Response> SendRequest(sdk::common::rest::Request& request);

  // One exchange: the request built with the default header and sent through the transport.
  platform::Result<platform::http::Response> Do(const sdk::common::rest::Request& request);

 private:
  // Only a client's list sets the budget (ClientBase::CountPagesAgainst).
  template <const auto& kOperations>
  friend class ClientBase;

  sdk::plugin::PluginContext& context_;
  // The budget of the list whose pages the calls ask for now, handed to each of their requests;
  // none: each answer is bounded alone. The token refresh after a 401 never counts against it.
  platform::http::BodyBudget* budget_ = nullptr;
};

// "/" for ""; otherwise a leading "/", runs of "/" as one, "." dropped, each ".." removing the
// element before it, and no trailing "/". A query or fragment after the path stays as it is.
std::string cleanPath(std::string_view path);

// The settings of the transport of one request: the time limit and the SSL-disabled flag.
platform::http::Options makeTransportOptions(const sdk::plugin::PluginContext& context);

// The real transport with those settings, wrapped in the trace-logging transport.
std::unique_ptr<platform::http::Transport> newHTTPClient(const sdk::plugin::PluginContext& context);

}  // namespace client
