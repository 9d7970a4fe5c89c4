/*
 * Turns the details of a refused certificate or an error answer into one translated sentence; the
 * server error also becomes a platform::Error.
 */
#include "plugin/api/errors/errors.h"

#include <utility>

#include "plugin/i18n/i18n.h"

namespace plugin::api::errors {

std::string InvalidSSLCert::Error() const {
  std::string text = i18n::T("Received invalid SSL certificate from ") + URL;
  // The reason is appended as given, outside the translated part.
  if (!Reason.empty()) text += " - " + Reason;
  return text;
}

std::string ServerError::Error() const {
  return i18n::T(
      "Error response from server. Status code: {{.StatusCode}}; description: "
      "{{.Message}}.",
      {{"StatusCode", std::to_string(StatusCode)}, {"Message", Message}});
}

InvalidSSLCert NewInvalidSSLCert(std::string url, std::string reason) {
  return InvalidSSLCert{std::move(url), std::move(reason)};
}

platform::Error NewServerError(int status, std::string message) {
  platform::Error error = platform::MakeError(ServerError{status, std::move(message)}.Error(),
                                              platform::ErrorKind::kApi);
  // The status is in the text already; the separate number lets callers test it without parsing a
  // translated sentence.
  error.status = status;
  return error;
}

}  // namespace plugin::api::errors
