/*
 * Sends REST requests and turns their failures into errors worded for the user. The public calls
 * build a request on url() and meet in SendRequest, which sets the token, runs Before, sends
 * through Do, rewords network failures, lets a refresh and resend happen, and hands a remaining
 * error answer to OnError. The hooks are optional, and an unset one is passed over. For a
 * paginated walk, ReadPage takes a page apart and CheckNextURL decides whether the next one may be
 * requested. NewResourceManagerClient ties the hooks to a Repository, which must outlive the
 * client.
 */
#include "plugin/api/clients/clients.h"

#include <utility>

#include "client/api_client.h"
#include "client/errors.h"
#include "client/refresh.h"
#include "platform/http/url.h"
#include "platform/json/parse.h"
#include "platform/text/ascii.h"
#include "platform/text/printf.h"
#include "plugin/api/endpoints/endpoints.h"
#include "plugin/api/errors/errors.h"
#include "plugin/i18n/i18n.h"
#include "sdk/cirrane/authentication/refresh.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/terminal/color.h"

namespace plugin::api::clients {
namespace {

namespace rest = sdk::common::rest;
using platform::ErrorKind;
using platform::http::Response;

bool isURL(std::string_view path) { return platform::http::IsHTTPURL(path); }

// "https://host:port" with the scheme and host in lower case and the scheme's port made
// explicit, "" for a URL without a scheme.
std::string Origin(std::string_view url) {
  const std::string scheme = platform::http::SchemeOf(url);
  if (scheme.empty()) return "";
  std::string origin = scheme + "://";
  std::string host(platform::http::HostOf(url));
  for (char& c : host) c = platform::text::AsciiLower(c);
  // A bracketed IPv6 host has colons of its own; without a port it ends in "]", so the last
  // character tells the two cases apart.
  const bool has_port = host.rfind(':') != std::string::npos && host.back() != ']';
  origin += host;
  // With the default port written out, an https URL that names port 443 and one that names none
  // compare equal.
  if (!has_port) origin += scheme == "https" ? ":443" : ":80";
  return origin;
}

platform::Error LoginExpired() {
  return platform::MakeError(
      i18n::T("\nYour login state has expired. Use '{{.Command}}' to relogin and try again.\n",
              {{"Command", sdk::cirrane::terminal::CommandColor(kLoginCommand)}}));
}

platform::Error RefreshFailed(const platform::Error& cause) {
  return platform::MakeError(i18n::T(
      "\nAuthentication failed. Unable to refresh auth token: {{.Error}}. Try again later.\n",
      {{"Error", cause.message}}));
}

// Keeps a reference to the configuration and no token of its own, so each GetToken asks the
// configuration afresh and can see a pair stored by an earlier refresh.
class iamTokenProvider final : public TokenProvider {
 public:
  explicit iamTokenProvider(Repository& config) : config_(config) {}

  platform::Result<std::string> GetToken(const rest::Client&) override {
    return config_.IAMToken();
  }

  // Not through the lookup's own client, which traces and may skip the certificate check: the
  // refresh sends the refresh token and the client credential, and the answer holds new tokens.
  platform::Result<std::string> RefreshToken(const rest::Client&) override {
    return sdk::cirrane::authentication::RefreshIAMLogin(config_,
                                                         config_.IAMEndpoint() + "/identity/token");
  }

 private:
  Repository& config_;
};

}  // namespace

std::unique_ptr<TokenProvider> NewIAMTokenProvider(Repository& config) {
  return std::make_unique<iamTokenProvider>(config);
}

platform::Result<RawPage> ReadPage(std::string_view page) {
  platform::Result<platform::json::Value> value = platform::json::Parse(page);
  if (!value) return value.error();
  const auto* object = value->get_if<platform::json::Value::Object>();
  const platform::json::Value* resources =
      object ? platform::json::FindMember(*object, "resources") : nullptr;
  // Also covers a page that is no JSON object, since `resources` is null then too. Past this line
  // `object` cannot be null.
  if (resources == nullptr) return platform::MakeError("the page holds no \"resources\"");
  RawPage out{.Resources = *resources};
  // A missing, null or otherwise non-text "next_url" leaves NextURL empty, which ends the walk in
  // GetPaginated.
  if (const platform::json::Value* next = platform::json::FindMember(*object, "next_url")) {
    if (const std::string* text = next->get_if<std::string>()) out.NextURL = *text;
  }
  return out;
}

platform::Result<Response> APIClient::Get(std::string_view path, Target result) {
  rest::Request request = rest::GetRequest(url(path));
  return SendRequest(request, result);
}

platform::Result<Response> APIClient::Delete(std::string_view path) {
  rest::Request request = rest::DeleteRequest(url(path));
  return SendRequest(request);
}

// The order of the steps matters: the request is changed in place, first by the token and then by
// the hook, and the same request object serves the first send and the resend. If the token or the
// hook fails, nothing is sent.
platform::Result<Response> APIClient::SendRequest(rest::Request& request, Target result) {
  if (TokenProvider) {
    platform::Result<std::string> token = TokenProvider->GetToken(restClient);
    if (!token) return token.error();
    request.Set("Authorization", std::move(*token));
  }
  // Runs after the token is set, so the hook sees the request with its Authorization header.
  if (Before) {
    if (platform::Result<void> hooked = Before(request); !hooked) return hooked.error();
  }
  platform::Result<Response> response = Do(request, result);
  if (!response) {
    response = WrapNetworkErrors(platform::http::HostOf(request.url()), response.error());
  }
  if (TokenProvider) {
    // The resend's outcome stands as it comes: no second refresh, no rewording of a failure.
    response = client::ResendAfterRefresh(
        std::move(response), request,
        {.refresh = [this] { return TokenProvider->RefreshToken(restClient); },
         .expired = LoginExpired,
         .failed = RefreshFailed},
        [&] { return Do(request, result); });
  }
  // Comes last, so that OnError sees the outcome after any refresh and resend. A failure without a
  // server answer has no status or body to decode and keeps its wording.
  if (!response && response.error().kind == ErrorKind::kErrorResponse && OnError) {
    return OnError(response.error().status, response.error().body);
  }
  return response;
}

// `result` is taken by value, so moving it into the client leaves the caller's copy for a resend.
platform::Result<Response> APIClient::Do(const rest::Request& request, Target result) const {
  platform::Result<Response> response = restClient.Do(request, std::move(result));
  if (response || !client::IsExchangeFailure(response.error().kind)) return response;
  // The error names the URL of the built request; if building fails, the URL as it was given
  // stands in.
  platform::Result<platform::http::Request> built = request.Build();
  return client::ExchangeError(request.method(), built ? built->url : request.url(),
                               response.error());
}

std::string APIClient::url(std::string_view path) const {
  // A full URL bypasses the base URL altogether, which is how a full next-page URL reaches the
  // server unchanged.
  if (isURL(path) || !BaseURL) return std::string(path);
  // BaseURL is called for each URL and not cached, so a changed endpoint counts from the next
  // request on.
  return BaseURL() + cleanPath(path);
}

platform::Result<void> APIClient::CheckNextURL(std::string_view next) const {
  // A relative next page is joined to the base URL by url(), so it needs no comparison.
  if (!isURL(next)) return {};
  const std::string endpoint = BaseURL ? BaseURL() : "";
  // Scheme, host and port must all agree, so a step from https to http on the same host is
  // refused. Without a base URL the endpoint's origin is empty, and a full next-page URL is
  // refused as well.
  if (Origin(next) == Origin(endpoint) && !Origin(endpoint).empty()) return {};
  return platform::MakeError(
      i18n::T("Refused to send the authentication token to {{.URL}}: the next page is not on "
              "{{.Endpoint}}",
              {{"URL", std::string(next)}, {"Endpoint", endpoint}}));
}

platform::Error APIClient::PageError(const platform::Error& cause) {
  return platform::MakeError(i18n::T("Error parsing JSON") + ": " + cause.message);
}

APIClient NewResourceManagerClient(Repository& config, rest::Client rest_client) {
  APIClient client(std::move(rest_client), config);
  std::shared_ptr<endpoints::EndpointLocator> locator = endpoints::NewEndpointLocator(config);
  // The lambda holds a share of the locator, which keeps it alive as long as the client's BaseURL.
  client.BaseURL = [locator] { return locator->ResourceManagerEndpoint(); };
  client.OnError = ResourceManagerErrorOf;
  client.TokenProvider = NewIAMTokenProvider(config);
  return client;
}

platform::Error ResourceManagerErrorOf(int status, const std::string& body) {
  ResourceManagerError decoded;
  // A body that decodes but has an empty message counts as undecoded, so the user sees the raw
  // body and not a bare status. With status 404 and the message "gone" the text is "404 gone".
  if (platform::json::DecodeText(body, decoded) && !decoded.Message.empty()) {
    return errors::NewServerError(status,
                                  platform::text::Sprintf("%d %s", status, decoded.Message));
  }
  return errors::NewServerError(status, body);
}

std::string cleanPath(std::string_view path) { return client::cleanPath(path); }

// Supplies only the wording; client::WrapNetworkErrors picks the failures it applies to.
platform::Error WrapNetworkErrors(std::string_view host, platform::Error error) {
  return client::WrapNetworkErrors(
      host, std::move(error),
      {.dial =
           [](std::string_view exchange) {
             // The description of the exchange stays first, and the tip follows on a line of its
             // own.
             return std::string(exchange) + "\n" +
                    i18n::T(
                        "TIP: If you are behind a firewall and require an HTTP proxy, verify "
                        "the https_proxy environment variable is correctly set. Else, check "
                        "your network connection.");
           },
       .certificate =
           [](std::string_view host, std::string_view reason) {
             return errors::NewInvalidSSLCert(std::string(host), std::string(reason)).Error();
           },
       .unknown_authority = i18n::T("unknown authority"),
       .host_mismatch = i18n::T("not valid for the requested host")});
}

}  // namespace plugin::api::clients
