/*
 * Builds the values shared by the IAM and UAA token requests: the "Authorization" text of a token,
 * the typed errors that both error mappers return, and the two repositories.
 */
#include <string>

#include "platform/terminal/terminal.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::authentication {

std::string Token::String() const {
  // The trim drops the blank left by an empty part: type "" and token "abc" give "abc".
  return std::string(platform::terminal::TrimSpace(TokenType + " " + AccessToken));
}

platform::Error NewInvalidTokenError(const std::string& description) {
  return platform::MakeError(i18n::T("Invalid token: ") + description,
                             platform::ErrorKind::kInvalidToken);
}

// Carries no kind of its own, so a caller testing for kInvalidToken does not match it.
platform::Error NewInvalidGrantTypeError(const std::string& description) {
  return platform::MakeError(i18n::T("Invalid grant type: ") + description);
}

platform::Error NewServerError(int status, const std::string& code,
                               const std::string& description) {
  platform::Error error = platform::MakeError(i18n::T(
      "Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, "
      "message: {{.Message}}",
      {{"StatusCode", std::to_string(status)}, {"ErrorCode", code}, {"Message", description}}));
  // Set apart from the text, so that callers can read the number without parsing a translated
  // message.
  error.status = status;
  return error;
}

IAMAuthRepository NewIAMAuthRepository(IAMConfig config, common::rest::Client client) {
  return IAMAuthRepository(std::move(config), std::move(client));
}

UAARepository NewUAARepository(UAAConfig config, common::rest::Client client) {
  return UAARepository(std::move(config), std::move(client));
}

}  // namespace sdk::cirrane::authentication
