#include "platform/base64/base64.h"
#include "platform/json/record.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::authentication {

struct IAMAuthRepository::TokenRequest {
  bool iamTokenRequired = true;
  bool uaaTokenRequired = false;
  std::string grantType;
  std::map<std::string, std::string> data;  // the grant's own form fields
};

struct IAMAuthRepository::TokenResponse {
  std::string AccessToken, RefreshToken, UAAAccessToken, UAARefreshToken, TokenType;

  Token iamToken() const { return {AccessToken, RefreshToken, TokenType}; }
  Token uaaToken() const { return {UAAAccessToken, UAARefreshToken, TokenType}; }
};

namespace {

struct IAMError {
  std::string ErrorCode, ErrorMessage, ErrorDetails;
  const std::string& detailsOrMessage() const {
    return ErrorDetails.empty() ? ErrorMessage : ErrorDetails;
  }
};

}  // namespace
}  // namespace sdk::cirrane::authentication

namespace platform::json {

template <>
struct RecordTraits<sdk::cirrane::authentication::IAMAuthRepository::TokenResponse> {
  using R = sdk::cirrane::authentication::IAMAuthRepository::TokenResponse;
  static constexpr auto kFields = std::tuple{
      Field("access_token", &R::AccessToken), Field("refresh_token", &R::RefreshToken),
      Field("uaa_token", &R::UAAAccessToken), Field("uaa_refresh_token", &R::UAARefreshToken),
      Field("token_type", &R::TokenType),
  };
};

template <>
struct RecordTraits<sdk::cirrane::authentication::IAMError> {
  using R = sdk::cirrane::authentication::IAMError;
  static constexpr auto kFields = std::tuple{
      Field("errorCode", &R::ErrorCode),
      Field("errorMessage", &R::ErrorMessage),
      Field("errorDetails", &R::ErrorDetails),
  };
};

}  // namespace platform::json

namespace sdk::cirrane::authentication {
namespace {

// An error answer that holds an IAM error document becomes its typed error; anything else
// (a failed exchange, another body, an empty code) stays as it is.
platform::Error MapIAMError(platform::Error error) {
  if (error.kind != platform::ErrorKind::kErrorResponse) return error;
  IAMError document;
  if (!platform::json::DecodeText(error.body, document) || document.ErrorCode.empty()) {
    return error;
  }
  if (document.ErrorCode == "CQNIM0407E") {
    return NewInvalidTokenError(document.detailsOrMessage());
  }
  return NewServerError(error.status, document.ErrorCode, document.detailsOrMessage());
}

// The token an operation names, out of the service's answer.
template <class T>
platform::Result<T> Pick(platform::Result<IAMAuthRepository::TokenResponse> answer,
                         T (*pick)(const IAMAuthRepository::TokenResponse&)) {
  if (!answer) return answer.error();
  return pick(*answer);
}

Token IAMPart(const IAMAuthRepository::TokenResponse& r) { return r.iamToken(); }
Token UAAPart(const IAMAuthRepository::TokenResponse& r) { return r.uaaToken(); }
IAMAndUAATokens BothParts(const IAMAuthRepository::TokenResponse& r) {
  return {r.iamToken(), r.uaaToken()};
}

// Far past any real token (they run to a few KB), and short of what a host file can hold: one
// that large would be stored and stop every later run on the file's size limit.
constexpr std::size_t kMaxTokenSize = std::size_t{64} << 10;

// An answer that the token service should not have given is a failed request, and nothing of it
// is stored. No full stop: the refresh failure is set inside a sentence that adds its own.
platform::Result<void> CheckAnswer(const IAMAuthRepository::TokenRequest& request,
                                   const IAMAuthRepository::TokenResponse& response) {
  for (const std::string* token : {&response.AccessToken, &response.RefreshToken,
                                   &response.UAAAccessToken, &response.UAARefreshToken}) {
    if (token->size() > kMaxTokenSize) {
      return platform::MakeError(
          i18n::T("The IAM answer holds a token larger than {{.Limit}}",
                  {{"Limit", std::to_string(kMaxTokenSize >> 10) + " KiB"}}));
    }
  }
  if (request.iamTokenRequired && response.AccessToken.empty()) {
    return platform::MakeError(i18n::T("The IAM answer holds no access token"));
  }
  return {};
}

constexpr const char* kAPIKeyGrant = "urn:orvane:params:oauth:grant-type:apikey";
constexpr const char* kPasscodeGrant = "urn:orvane:params:oauth:grant-type:passcode";
constexpr const char* kDeriveGrant = "urn:orvane:params:oauth:grant-type:derive";

std::map<std::string, std::string> LinkFields(const std::string& refresh_token,
                                              const AccountsInfo& accounts) {
  return {{"refresh_token", refresh_token},
          {"bss_account", accounts.AccountID},
          {"ktr_account", accounts.KTRAccountID}};
}

}  // namespace

platform::Result<IAMAuthRepository::TokenResponse> IAMAuthRepository::getToken(
    const TokenRequest& request) const {
  // The secret is the packager's to supply; without it no request can succeed, so none is sent.
  // No full stop: the refresh failure is set inside a sentence that adds its own.
  if (config_.ClientSecret.empty()) {
    return platform::MakeError(
        i18n::T("This build has no IAM client secret: the plug-in must be built with {{.Setting}} "
                "set",
                {{"Setting", std::string(kIAMClientSecretSetting)}}));
  }
  common::rest::Request form = common::rest::PostRequest(config_.TokenEndpoint);
  form.Set("Authorization", "Basic " + platform::base64::Encode("cq:" + config_.ClientSecret));
  std::string response_type;
  if (request.iamTokenRequired) response_type = "cloud_iam";
  if (request.uaaTokenRequired) response_type += response_type.empty() ? "uaa" : ",uaa";
  form.Field("response_type", response_type);
  if (request.uaaTokenRequired) {
    form.Field("uaa_client_id", "cf");
    form.Field("uaa_client_secret", "");
  }
  form.Field("grant_type", request.grantType);
  for (const auto& [name, value] : request.data) form.Field(name, value);

  TokenResponse response;
  if (auto sent = client_.Do(form, response); !sent) return MapIAMError(sent.error());
  if (auto checked = CheckAnswer(request, response); !checked) return checked.error();
  return response;
}

platform::Result<Token> IAMAuthRepository::AuthenticatePassword(const std::string& username,
                                                                const std::string& password) const {
  return Pick(
      getToken({.grantType = "password", .data = {{"username", username}, {"password", password}}}),
      IAMPart);
}

platform::Result<Token> IAMAuthRepository::AuthenticateAPIKey(const std::string& api_key) const {
  return Pick(getToken({.grantType = kAPIKeyGrant, .data = {{"apikey", api_key}}}), IAMPart);
}

platform::Result<Token> IAMAuthRepository::AuthenticateSSO(const std::string& passcode) const {
  return Pick(getToken({.grantType = kPasscodeGrant, .data = {{"passcode", passcode}}}), IAMPart);
}

platform::Result<Token> IAMAuthRepository::RefreshToken(const std::string& refresh_token) const {
  return Pick(getToken({.grantType = "refresh_token", .data = {{"refresh_token", refresh_token}}}),
              IAMPart);
}

platform::Result<Token> IAMAuthRepository::RefreshTokenToLinkAccounts(
    const std::string& refresh_token, const AccountsInfo& accounts) const {
  return Pick(getToken({.grantType = "refresh_token", .data = LinkFields(refresh_token, accounts)}),
              IAMPart);
}

platform::Result<Token> IAMAuthRepository::GetUAAToken(const std::string& iam_access_token) const {
  return Pick(getToken({.iamTokenRequired = false,
                        .uaaTokenRequired = true,
                        .grantType = kDeriveGrant,
                        .data = {{"access_token", iam_access_token}}}),
              UAAPart);
}

platform::Result<IAMAndUAATokens> IAMAuthRepository::RefreshTokenToLinkAccountsAndGetUAAToken(
    const std::string& refresh_token, const AccountsInfo& accounts) const {
  return Pick(getToken({.uaaTokenRequired = true,
                        .grantType = "refresh_token",
                        .data = LinkFields(refresh_token, accounts)}),
              BothParts);
}

}  // namespace sdk::cirrane::authentication
