// What both REST clients do after an answer 401: refresh the token once and send the request once
// more with the new one. No other request is ever repeated.
#pragma once

#include <functional>
#include <string>

#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/common/rest/request.h"

namespace client {

// How a client gets a new token and words a refresh that failed.
struct TokenRefresh {
  // The new "Authorization" value.
  std::function<platform::Result<std::string>()> refresh;
  // The refresh token was refused (kind kInvalidToken), or the refresh gave an empty token.
  std::function<platform::Error()> expired;
  // The refresh failed for another reason.
  std::function<platform::Error(const platform::Error& cause)> failed;
};

using Send = std::function<platform::Result<platform::http::Response>()>;

// What `request` comes to after its first send gave `outcome`: that outcome, unless it is an
// answer 401; then the failed refresh in the client's words, or what `resend` gives once
// "Authorization" holds the new token. The resend's outcome stands whatever it is: a second 401
// is not refreshed again.
platform::Result<platform::http::Response> ResendAfterRefresh(
    platform::Result<platform::http::Response> outcome, sdk::common::rest::Request& request,
    const TokenRefresh& refresh, const Send& resend);

}  // namespace client
