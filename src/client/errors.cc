#include "client/errors.h"

#include <utility>

namespace client {

using platform::ErrorKind;

std::string ServerError::Error() const {
  return "Error response from server. Status code: " + std::to_string(StatusCode) +
         "; description: " + Message + ".";
}

std::string InvalidSSLCert::Error() const {
  std::string text = "Received invalid SSL certificate from " + URL;
  if (!Reason.empty()) text += " - " + Reason;
  return text;
}

platform::Error WrapNetworkErrors(std::string_view host, platform::Error error) {
  const auto certificate = [&](std::string reason) {
    error.message = InvalidSSLCert{std::string(host), std::move(reason)}.Error();
    return error;
  };
  switch (error.kind) {
    case ErrorKind::kConnect:
      error.message =
          "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
          "environment variable is correctly set. Else, check your network connection.\n" +
          error.message;
      return error;
    case ErrorKind::kCertUnknownAuthority:
      return certificate("unknown authority");
    case ErrorKind::kCertHostMismatch:
      return certificate("not valid for the requested host");
    case ErrorKind::kCertInvalid:
      return certificate("");
    default:
      return error;
  }
}

platform::Error LoginExpired(std::string_view cli_name) {
  return platform::MakeError("\nYour login state has expired. Use '" + std::string(cli_name) +
                             "' to relogin and try again.\n");
}

platform::Error RefreshFailed(const platform::Error& cause) {
  return platform::MakeError("\nAuthentication failed. Unable to refresh auth token: " +
                             cause.message + ". Try again later.\n");
}

}  // namespace client
