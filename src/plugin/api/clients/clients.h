// The REST client of the platform's own services: the stored token on every request, one refresh
// and resend after a 401, error answers as ServerError, paginated collections, and certificate
// and connection failures in the user's words.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/http/http.h"
#include "platform/json/record.h"
#include "platform/result.h"
#include "plugin/api/clients/page_trail.h"
#include "sdk/common/rest/client.h"
#include "sdk/common/rest/request.h"

namespace sdk::cirrane::configuration::core_config {
class Repository;
}  // namespace sdk::cirrane::configuration::core_config

namespace plugin::api::clients {

using sdk::cirrane::configuration::core_config::Repository;
using sdk::common::rest::Target;

// The command the expired-login message names.
inline constexpr std::string_view kLoginCommand = "nimbrel login";

using URLGetter = std::function<std::string()>;
using BeforeHandler = std::function<platform::Result<void>(sdk::common::rest::Request&)>;
using ErrHandler = std::function<platform::Error(int status, const std::string& body)>;

class TokenProvider {
 public:
  virtual ~TokenProvider() = default;
  virtual platform::Result<std::string> GetToken(const sdk::common::rest::Client& client) = 0;
  // Trades the refresh token for a new pair and gives the new token; `client` is the one the
  // requests go out with, which a provider may send the refresh with.
  virtual platform::Result<std::string> RefreshToken(const sdk::common::rest::Client& client) = 0;
};

// The host configuration's stored token; a refresh goes to its IAM endpoint through the token
// client of every refresh (RefreshIAMLogin), not the given one, and stores the new pair in the
// configuration, which must outlive the provider.
std::unique_ptr<TokenProvider> NewIAMTokenProvider(Repository& config);

// One page of a collection: its items in order and the URL of the next page ("" on the last).
template <class T>
struct Page {
  std::vector<T> Items;
  std::string NextURL;
};

template <class T>
class PaginatedResourcesHandler {
 public:
  virtual ~PaginatedResourcesHandler() = default;
  virtual platform::Result<Page<T>> Resources(std::string_view page,
                                              std::string_view url) const = 0;
};

// A page of the resource services as JSON: "next_url" and the items under "resources".
struct RawPage {
  std::string NextURL;
  platform::json::Value Resources;
};
// The page's "resources" (an error when the page is no JSON object holding them) and
// "next_url", which is taken when it is a text.
platform::Result<RawPage> ReadPage(std::string_view page);

template <class T>
class GenericPaginatedResourcesHandler final : public PaginatedResourcesHandler<T> {
 public:
  platform::Result<Page<T>> Resources(std::string_view page, std::string_view) const override {
    platform::Result<RawPage> raw = ReadPage(page);
    if (!raw) return raw.error();
    Page<T> out{.NextURL = std::move(raw->NextURL)};
    if (auto read = platform::json::Decode(raw->Resources, out.Items); !read) return read.error();
    return out;
  }
};

template <class T>
GenericPaginatedResourcesHandler<T> NewRCPaginatedResources() {
  return {};
}

class APIClient {
 public:
  // `config` must outlive the client; none of the operations below reads it.
  APIClient(sdk::common::rest::Client rest_client, Repository& config)
      : restClient(std::move(rest_client)), config_(config) {}

  sdk::common::rest::Client restClient;
  std::unique_ptr<clients::TokenProvider> TokenProvider;
  URLGetter BaseURL;
  ErrHandler OnError;
  BeforeHandler Before;

  platform::Result<platform::http::Response> Get(std::string_view path, Target result = {});
  template <platform::json::HasCodec B>
  platform::Result<platform::http::Response> Post(std::string_view path, const B& body,
                                                  Target result = {}) {
    return SendBody(sdk::common::rest::PostRequest(url(path)), body, result);
  }
  template <platform::json::HasCodec B>
  platform::Result<platform::http::Response> Put(std::string_view path, const B& body,
                                                 Target result = {}) {
    return SendBody(sdk::common::rest::PutRequest(url(path)), body, result);
  }
  template <platform::json::HasCodec B>
  platform::Result<platform::http::Response> Patch(std::string_view path, const B& body,
                                                   Target result = {}) {
    return SendBody(sdk::common::rest::PatchRequest(url(path)), body, result);
  }
  platform::Result<platform::http::Response> Delete(std::string_view path);

  // Walks the collection from `path`, offering each item to `callback` until it answers false
  // or the last page has been read. The answer of the last page read, or the first failure; a
  // next page that the walk has read before is one.
  template <class T>
  platform::Result<platform::http::Response> GetPaginated(
      std::string path, const PaginatedResourcesHandler<T>& handler,
      const std::function<bool(const T&)>& callback) {
    // The pages of one walk are bounded together, as one answer is; a token refresh on the way
    // is not one of them.
    platform::http::BodyBudget budget;
    platform::http::Response last;
    PageTrail trail;
    std::string current = std::move(path);
    for (bool first = true; !current.empty(); first = false) {
      if (!first) {
        if (auto checked = CheckNextURL(current); !checked) return checked.error();
      }
      if (auto followed = trail.Follow(url(current)); !followed) return followed.error();
      sdk::common::rest::Request request = sdk::common::rest::GetRequest(url(current));
      request.Budget(&budget);
      platform::Result<platform::http::Response> page = SendRequest(request);
      if (!page) return page.error();
      platform::Result<Page<T>> items = handler.Resources(page->body, current);
      if (!items) return PageError(items.error());
      for (const T& item : items->Items) {
        if (!callback(item)) return std::move(*page);
      }
      current = std::move(items->NextURL);
      last = std::move(*page);
    }
    return last;
  }

  // Sets the token, runs Before, sends; after a 401 refreshes the token once and sends again.
  // An error answer goes through OnError when it is set.
  platform::Result<platform::http::Response> SendRequest(sdk::common::rest::Request& request,
                                                         Target result = {});

  // A full "http://" or "https://" URL (in any letter case) unchanged; else the base URL and the
  // cleaned path; without a base URL the path unchanged.
  std::string url(std::string_view path) const;

 private:
  template <class B>
  platform::Result<platform::http::Response> SendBody(sdk::common::rest::Request request,
                                                      const B& body, Target result) {
    request.JSONBody(body);
    return SendRequest(request, result);
  }
  // The send of one exchange, a failed one named by its method and URL.
  platform::Result<platform::http::Response> Do(const sdk::common::rest::Request& request,
                                                Target result) const;
  // A next page given as a full URL must be on the base URL's scheme, host and port: the
  // request carries the stored token.
  platform::Result<void> CheckNextURL(std::string_view next) const;
  static platform::Error PageError(const platform::Error& cause);

  Repository& config_;
};

// The client of the resource manager: its endpoint from the endpoint locator, the IAM token
// provider over `config`, and its error answers as ServerError.
APIClient NewResourceManagerClient(Repository& config, sdk::common::rest::Client rest_client);

// The resource manager's error body.
struct ResourceManagerError {
  std::string Message;
};
// ServerError with the status and "<status> <message>" when `body` holds a message, else the
// body as it is.
platform::Error ResourceManagerErrorOf(int status, const std::string& body);

// "/" for ""; otherwise a leading "/", runs of "/" as one, "." dropped, each ".." removing the
// element before it, and no trailing "/". A query after the path stays as it is.
std::string cleanPath(std::string_view path);

// The failures before the server can answer, in the user's language: a connection that cannot
// be opened gets the proxy tip after it, a rejected certificate becomes InvalidSSLCert for
// `host`. Every other error is returned unchanged.
platform::Error WrapNetworkErrors(std::string_view host, platform::Error error);

}  // namespace plugin::api::clients

template <>
struct platform::json::RecordTraits<plugin::api::clients::ResourceManagerError> {
  using R = plugin::api::clients::ResourceManagerError;
  static constexpr auto kFields = std::tuple{Field("message", &R::Message)};
};
