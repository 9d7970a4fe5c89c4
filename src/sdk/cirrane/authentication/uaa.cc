/*
 * Posts token requests to the Cloud Foundry UAA. Each login or refresh builds a field map with its
 * grant type, and the variants that connect an IAM login add one more field through With. getToken
 * adds the client's credentials, sends the form and decodes the answer straight into a Token,
 * while a failure goes through MapUAAError. DisconnectIAM bypasses getToken, because it authorizes
 * with the user's own token and expects no Token back.
 */
#include "platform/base64/base64.h"
#include "platform/json/record.h"
#include "sdk/cirrane/authentication/authentication.h"

namespace sdk::cirrane::authentication {
namespace {

struct UAAError {
  std::string ErrorCode, Description;
};

}  // namespace
}  // namespace sdk::cirrane::authentication

namespace platform::json {

template <>
struct RecordTraits<sdk::cirrane::authentication::Token> {
  using R = sdk::cirrane::authentication::Token;
  static constexpr auto kFields = std::tuple{
      Field("access_token", &R::AccessToken),
      Field("token_type", &R::TokenType),
      Field("refresh_token", &R::RefreshToken),
  };
};

template <>
struct RecordTraits<sdk::cirrane::authentication::UAAError> {
  using R = sdk::cirrane::authentication::UAAError;
  static constexpr auto kFields = std::tuple{
      Field("error", &R::ErrorCode),
      Field("error_description", &R::Description),
  };
};

}  // namespace platform::json

namespace sdk::cirrane::authentication {
namespace {

using Fields = std::map<std::string, std::string>;

// An error answer that holds a UAA error document becomes its typed error; anything else stays.
platform::Error MapUAAError(platform::Error error) {
  // Other kinds hold no answer from the service to decode, so their kind must reach the caller
  // untouched.
  if (error.kind != platform::ErrorKind::kErrorResponse) return error;
  UAAError document;
  if (!platform::json::DecodeText(error.body, document) || document.ErrorCode.empty()) {
    return error;
  }
  // The UAA spells this one with a hyphen; "invalid_token" is just another code.
  if (document.ErrorCode == "invalid-token") return NewInvalidTokenError(document.Description);
  if (document.ErrorCode == "invalid_grant") return NewInvalidGrantTypeError(document.Description);
  // Status 401 with error "unauthorized" and description "Bad credentials" ends here and keeps all
  // three values.
  return NewServerError(error.status, document.ErrorCode, document.Description);
}

Fields passwordTokenParams(const std::string& username, const std::string& password) {
  return {{"grant_type", "password"}, {"username", username}, {"password", password}};
}

// The same grant as a password login; the passcode field takes the place of username and password.
Fields ssoTokenParams(const std::string& passcode) {
  return {{"grant_type", "password"}, {"passcode", passcode}};
}

// An API key travels as the password of the fixed username "apikey".
Fields apiKeyTokenParams(const std::string& api_key) {
  return {{"grant_type", "password"}, {"username", "apikey"}, {"password", api_key}};
}

Fields iamGrantTokenParams(const std::string& iam_token) {
  return {{"grant_type", "iam_token"}, {"iam_token", iam_token}};
}

// Works on its own copy of the map, and adds the IAM token to whichever grant the fields already
// describe.
Fields With(Fields fields, const std::string& iam_token) {
  fields["connect_to_iam_token"] = iam_token;
  return fields;
}

}  // namespace

platform::Result<Token> UAARepository::getToken(Fields fields) const {
  common::rest::Request form = common::rest::PostRequest(config_.UAAEndpoint + "/oauth/token");
  // The client "cf" has an empty secret, but Basic credentials need the colon all the same: "cf:"
  // is sent as "Y2Y6".
  form.Set("Authorization", "Basic " + platform::base64::Encode("cf:"));
  form.Field("scope", "");
  // The map yields its fields sorted by name, not in the order they were written.
  for (const auto& [name, value] : fields) form.Field(name, value);
  Token token;
  if (auto sent = client_.Do(form, token); !sent) return MapUAAError(sent.error());
  return token;
}

platform::Result<Token> UAARepository::AuthenticatePassword(const std::string& username,
                                                            const std::string& password) const {
  return getToken(passwordTokenParams(username, password));
}

platform::Result<Token> UAARepository::AuthenticatePasswordAndConnectIAM(
    const std::string& username, const std::string& password, const std::string& iam_token) const {
  return getToken(With(passwordTokenParams(username, password), iam_token));
}

platform::Result<Token> UAARepository::AuthenticateSSO(const std::string& passcode) const {
  return getToken(ssoTokenParams(passcode));
}

platform::Result<Token> UAARepository::AuthenticateSSOAndConnectIAM(
    const std::string& passcode, const std::string& iam_token) const {
  return getToken(With(ssoTokenParams(passcode), iam_token));
}

platform::Result<Token> UAARepository::AuthenticateAPIKey(const std::string& api_key) const {
  return getToken(apiKeyTokenParams(api_key));
}

platform::Result<Token> UAARepository::AuthenticateWithIAMToken(
    const std::string& iam_token) const {
  return getToken(iamGrantTokenParams(iam_token));
}

platform::Result<Token> UAARepository::RefreshToken(const std::string& refresh_token) const {
  return getToken({{"grant_type", "refresh_token"}, {"refresh_token", refresh_token}});
}

platform::Result<void> UAARepository::DisconnectIAM(const std::string& uaa_token) const {
  common::rest::Request request =
      common::rest::PostRequest(config_.UAAEndpoint + "/oauth/token/disconnect");
  // Sent as it stands, so the caller must pass the type along with the token, in the form
  // Token::String gives.
  request.Set("Authorization", uaa_token);
  if (auto sent = client_.Do(request); !sent) return MapUAAError(sent.error());
  return {};
}

}  // namespace sdk::cirrane::authentication
