// The errors of the platform REST client, in the user's language.
#pragma once

#include <string>

#include "platform/result.h"

namespace plugin::api::errors {

// A server certificate that the client refused.
struct InvalidSSLCert {
  std::string URL;     // the host that presented the certificate, with its port when named
  std::string Reason;  // may be empty

  // "Received invalid SSL certificate from " and the host, then " - " and the reason if any.
  std::string Error() const;
};

// An error answer of a platform service.
struct ServerError {
  int StatusCode = 0;
  std::string Message;

  // "Error response from server. Status code: 404; description: <Message>."
  std::string Error() const;
};

InvalidSSLCert NewInvalidSSLCert(std::string url, std::string reason);
// As an error of the system: its text, of kind kApi with `status` set.
platform::Error NewServerError(int status, std::string message);

}  // namespace plugin::api::errors
