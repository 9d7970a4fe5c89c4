// Token requests to the platform's two token services: the IAM token service and the Cloud
// Foundry UAA. Each operation posts one form and gives a Token or one of the errors below.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "sdk/cirrane/configuration/core_config/token_info.h"
#include "sdk/common/rest/client.h"

namespace sdk::cirrane::authentication {

using configuration::core_config::AccountsInfo;

// The secret of the IAM client "cq": the build setting VELMORA_IAM_CLIENT_SECRET that the
// packager supplies, "" for a build made without it. Defined by the program's generated source
// (and by the test support library), never in a source file of the project.
std::string_view IAMClientSecret();
inline constexpr std::string_view kIAMClientSecretSetting = "VELMORA_IAM_CLIENT_SECRET";

struct IAMConfig {
  std::string TokenEndpoint;  // the IAM endpoint followed by "/identity/token"
  std::string ClientSecret = std::string(IAMClientSecret());
};

struct UAAConfig {
  std::string UAAEndpoint;  // the base URL; the operations append "/oauth/token..."
};

struct Token {
  std::string AccessToken, RefreshToken, TokenType;

  // The token type, a blank and the access token, trimmed: what "Authorization" carries and the
  // host file stores. (The operation the SDK calls Token.)
  std::string String() const;
};

struct IAMAndUAATokens {
  Token IAM, UAA;
};

// Kind kInvalidToken: the refresh token is no longer accepted. "Invalid token: " + description.
platform::Error NewInvalidTokenError(const std::string& description);
// "Invalid grant type: " + description.
platform::Error NewInvalidGrantTypeError(const std::string& description);
// "Remote server error. Status code: ..., error code: ..., message: ...", with `status` set.
platform::Error NewServerError(int status, const std::string& code, const std::string& description);

class IAMAuthRepository {
 public:
  IAMAuthRepository(IAMConfig config, common::rest::Client client)
      : config_(std::move(config)), client_(std::move(client)) {}

  platform::Result<Token> AuthenticatePassword(const std::string& username,
                                               const std::string& password) const;
  platform::Result<Token> AuthenticateAPIKey(const std::string& api_key) const;
  platform::Result<Token> AuthenticateSSO(const std::string& passcode) const;
  platform::Result<Token> RefreshToken(const std::string& refresh_token) const;
  platform::Result<Token> RefreshTokenToLinkAccounts(const std::string& refresh_token,
                                                     const AccountsInfo& accounts) const;
  platform::Result<Token> GetUAAToken(const std::string& iam_access_token) const;
  platform::Result<IAMAndUAATokens> RefreshTokenToLinkAccountsAndGetUAAToken(
      const std::string& refresh_token, const AccountsInfo& accounts) const;

  // The form of one request and the service's answer to it.
  struct TokenRequest;
  struct TokenResponse;

 private:
  platform::Result<TokenResponse> getToken(const TokenRequest& request) const;

  IAMConfig config_;
  common::rest::Client client_;
};

class UAARepository {
 public:
  UAARepository(UAAConfig config, common::rest::Client client)
      : config_(std::move(config)), client_(std::move(client)) {}

  platform::Result<Token> AuthenticatePassword(const std::string& username,
                                               const std::string& password) const;
  platform::Result<Token> AuthenticatePasswordAndConnectIAM(const std::string& username,
                                                            const std::string& password,
                                                            const std::string& iam_token) const;
  platform::Result<Token> AuthenticateSSO(const std::string& passcode) const;
  platform::Result<Token> AuthenticateSSOAndConnectIAM(const std::string& passcode,
                                                       const std::string& iam_token) const;
  platform::Result<Token> AuthenticateAPIKey(const std::string& api_key) const;
  platform::Result<Token> AuthenticateWithIAMToken(const std::string& iam_token) const;
  platform::Result<Token> RefreshToken(const std::string& refresh_token) const;
  // Posts to "/oauth/token/disconnect" with `uaa_token` as "Authorization"; reads no result.
  platform::Result<void> DisconnectIAM(const std::string& uaa_token) const;

 private:
  platform::Result<Token> getToken(std::map<std::string, std::string> fields) const;

  UAAConfig config_;
  common::rest::Client client_;
};

IAMAuthRepository NewIAMAuthRepository(IAMConfig config, common::rest::Client client);
UAARepository NewUAARepository(UAAConfig config, common::rest::Client client);

}  // namespace sdk::cirrane::authentication
