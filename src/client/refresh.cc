#include "client/refresh.h"

#include <utility>

namespace client {
namespace {

// An answer 401: a response of that status, or the error that a REST client makes of one.
bool IsUnauthorized(const platform::Result<platform::http::Response>& outcome) {
  if (outcome) return outcome->status == 401;
  return outcome.error().kind == platform::ErrorKind::kErrorResponse &&
         outcome.error().status == 401;
}

}  // namespace

platform::Result<platform::http::Response> ResendAfterRefresh(
    platform::Result<platform::http::Response> outcome, sdk::common::rest::Request& request,
    const TokenRefresh& refresh, const Send& resend) {
  if (!IsUnauthorized(outcome)) return outcome;
  platform::Result<std::string> token = refresh.refresh();
  if (!token) {
    if (token.error().kind == platform::ErrorKind::kInvalidToken) return refresh.expired();
    return refresh.failed(token.error());
  }
  if (token->empty()) return refresh.expired();
  request.Set("Authorization", std::move(*token));
  return resend();
}

}  // namespace client
