// The transport core's own failures and their texts, which are not translated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace client {

// An answer that no operation maps and whose body is no error document.
struct ServerError {
  std::int32_t StatusCode = 0;
  std::string Message;  // the raw body

  std::string Error() const;
};

// A server certificate that failed verification.
struct InvalidSSLCert {
  std::string URL;  // the host, with the port when the URL names one
  std::string Reason;

  std::string Error() const;
};

// The user's words for the failures that happen before the server can answer: a connection that
// cannot be opened gets the proxy tip in front, a rejected certificate becomes InvalidSSLCert for
// `host`. Every other error is returned unchanged.
platform::Error WrapNetworkErrors(std::string_view host, platform::Error error);

// The stored token is missing, or the token service refused the refresh token.
platform::Error LoginExpired(std::string_view cli_name);
// The token could not be refreshed for another reason.
platform::Error RefreshFailed(const platform::Error& cause);

}  // namespace client
