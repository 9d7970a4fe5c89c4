/*
 * Renews the stored IAM login under a lock shared between runs. The refresh token read before the
 * lock is compared with the file's after it; only when they are equal is a request sent.
 */
#include "sdk/cirrane/authentication/refresh.h"

#include <chrono>

#include "platform/http/http.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/cirrane/http/timeout.h"

namespace sdk::cirrane::authentication {
namespace {

constexpr int kDefaultSeconds = 60;

// Zero counts as not configured: 0 gives 60 seconds, 15 gives 15.
std::chrono::milliseconds TimeLimit(int configured_timeout) {
  return cirrane::http::HTTPTimeout(configured_timeout != 0 ? configured_timeout : kDefaultSeconds);
}

}  // namespace

common::rest::Client TokenClient(int configured_timeout) {
  return common::rest::Client{
      .HTTPClient = platform::http::NewTransport({.timeout = TimeLimit(configured_timeout)})};
}

platform::Result<std::string> RefreshIAMLogin(configuration::core_config::cqConfig& host,
                                              const std::string& token_endpoint) {
  // A copy, since the reload below may replace the stored token.
  const std::string held = host.IAMRefreshToken();
  // Held for one refresh at most, so waited for as long as one may take, where others cannot
  // take it too (see LockFolder).
  const std::chrono::milliseconds limit = TimeLimit(host.HTTPTimeout());
  // A limit that is not positive gives no usable wait, so the default stands in.
  const auto lock =
      host.LockTokens(limit.count() > 0 ? limit : std::chrono::seconds(kDefaultSeconds));
  host.ReloadTokens();
  if (host.IAMRefreshToken() != held) return host.IAMToken();

  const auto repository =
      NewIAMAuthRepository({.TokenEndpoint = token_endpoint}, TokenClient(host.HTTPTimeout()));
  platform::Result<Token> token = repository.RefreshToken(held);
  if (!token) {
    if (token.error().kind == platform::ErrorKind::kInvalidToken) {
      host.ReloadTokens();
      if (host.IAMRefreshToken() != held) return host.IAMToken();
    }
    return token.error();
  }
  // The old refresh token is spent by now; without storing its successor the next refresh would
  // send a spent one.
  host.SetIAMToken(token->String());
  host.SetIAMRefreshToken(token->RefreshToken);
  return token->String();
}

}  // namespace sdk::cirrane::authentication
