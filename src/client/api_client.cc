/*
 * Sends one API request from start to finish. SendRequest puts the token on the request, runs the
 * Before hook and hands a send closure to ResendAfterRefresh, which may call it again after a 401.
 * Each send is one pass through Do, which adds the default headers, picks a transport and turns a
 * failed exchange into an error. FullURL and cleanPath prepare the address before that, and the
 * last two functions make the transport for a client that was lent none.
 */
#include "client/api_client.h"

#include <utility>
#include <vector>

#include "client/errors.h"
#include "client/refresh.h"
#include "platform/http/url.h"
#include "platform/text/split.h"
#include "sdk/cirrane/http/timeout.h"
#include "sdk/cirrane/http/trace_logging_transport.h"

namespace client {
namespace {

namespace http = platform::http;
namespace rest = sdk::common::rest;

platform::Result<void> setToken(const std::string& token, std::string_view cli_name,
                                rest::Request& request) {
  // An empty token ends the call here as an expired login, before the hook runs or a transport is
  // made.
  if (token.empty()) return LoginExpired(cli_name);
  request.Set("Authorization", token);
  return {};
}

}  // namespace

APIClient::APIClient(sdk::plugin::PluginContext& context, http::Transport* http_client,
                     std::string base_url)
    : HTTPClient(http_client),
      BaseURL([url = std::move(base_url)] { return url; }),
      context_(context) {}

std::string APIClient::FullURL(std::string_view path) const {
  if (http::IsHTTPURL(path) || !BaseURL) return std::string(path);
  std::string url = BaseURL() + cleanPath(path);
  if (!http::IsHTTPURL(url)) url.insert(0, "https://");
  return url;
}

platform::Result<http::Response> APIClient::SendRequest(rest::Request& request) {
  if (auto set = setToken(context_.IAMToken(), context_.CLIName(), request); !set) {
    return set.error();
  }
  // The hook runs after the token is set, so it sees the Authorization header and can replace it.
  // It stands outside `send`, so a resend does not run it again.
  if (Before) {
    if (platform::Result<void> hooked = Before(request); !hooked) return hooked.error();
  }
  // Read after the hook, which may have changed the URL, so that network errors name the host
  // really asked.
  const std::string host(http::HostOf(request.url()));
  // Holds `request` by reference: a header changed between two sends goes out with the second,
  // since Do builds the request anew each time.
  const Send send = [&]() -> platform::Result<http::Response> {
    platform::Result<http::Response> response = Do(request);
    if (!response) return WrapNetworkErrors(host, response.error());
    return response;
  };
  // The second answer goes to the reader whatever it is, a second 401 too.
  return ResendAfterRefresh(send(), request,
                            {.refresh = [&] { return context_.RefreshIAMToken(); },
                             .expired = [&] { return LoginExpired(context_.CLIName()); },
                             .failed = RefreshFailed},
                            send);
}

platform::Result<http::Response> APIClient::Do(const rest::Request& request) {
  platform::Result<http::Request> built = rest::BuildWithDefaults(request, DefaultHeader);
  if (!built) return built.error();

  // Declared outside the branch so that a transport made here lives until RoundTrip has returned.
  std::unique_ptr<http::Transport> own;
  http::Transport* transport = HTTPClient;
  if (transport == nullptr) {
    own = newHTTPClient(context_);
    transport = own.get();
  }
  platform::Result<http::Response> response = transport->RoundTrip(*built);
  if (!response) return ExchangeError(built->method, built->url, response.error());
  return response;
}

std::string cleanPath(std::string_view path) {
  // Only the path is cleaned: a query carries page tokens, which go out byte for byte.
  const std::size_t end = path.find_first_of("?#");
  const std::string_view rest = end == std::string_view::npos ? "" : path.substr(end);
  std::vector<std::string_view> elements;
  // "/v1//a/./b/../c/?x=1" leaves v1, a and c, so the result is "/v1/a/c?x=1".
  for (std::string_view element : platform::text::Split(path.substr(0, end), '/')) {
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      // A ".." with nothing before it is dropped: "/../a" becomes "/a".
      if (!elements.empty()) elements.pop_back();
      continue;
    }
    elements.push_back(element);
  }
  std::string out;
  for (std::string_view element : elements) {
    out += '/';
    out += element;
  }
  if (out.empty()) out = "/";
  out += rest;
  return out;
}

http::Options makeTransportOptions(const sdk::plugin::PluginContext& context) {
  return {.timeout = sdk::cirrane::http::HTTPTimeout(context.HTTPTimeout()),
          .insecure = context.IsSSLDisabled()};
}

std::unique_ptr<http::Transport> newHTTPClient(const sdk::plugin::PluginContext& context) {
  return sdk::cirrane::http::NewTraceLoggingTransport(
      http::NewTransport(makeTransportOptions(context)));
}

}  // namespace client
