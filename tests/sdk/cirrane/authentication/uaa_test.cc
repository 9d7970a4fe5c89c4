// UAA token requests against a fake UAA on 127.0.0.1.
#include <gtest/gtest.h>

#include "platform/base64/base64.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/i18n/i18n.h"
#include "support/fake_server.h"

namespace sdk::cirrane::authentication {
namespace {

using support::FakeServer;

// UAAEndpoint is the bare address. The repository adds the path itself, /oauth/token or
// /oauth/token/disconnect, unlike the IAM configuration, which takes the whole token address.
UAARepository Repository(const FakeServer& server) {
  return NewUAARepository({.UAAEndpoint = server.URL()}, common::rest::NewClient());
}

// Each operation posts to the same path, so only the form tells them apart. Its keys go out
// sorted, and scope is sent even though it is empty.
TEST(UAARepository, EachOperationPostsItsForm) {
  struct Case {
    const char* name;
    std::function<platform::Result<Token>(const UAARepository&)> call;
    std::string want_body;
  };
  // A passcode and an API key both use the password grant. The API key goes out as the password of
  // a user called "apikey", and a passcode has its own field and no user name. The variants that
  // connect IAM add connect_to_iam_token to the same form.
  const Case cases[] = {
      {"password", [](auto& r) { return r.AuthenticatePassword("u", "p"); },
       "grant_type=password&password=p&scope=&username=u"},
      {"password and IAM",
       [](auto& r) { return r.AuthenticatePasswordAndConnectIAM("u", "p", "I"); },
       "connect_to_iam_token=I&grant_type=password&password=p&scope=&username=u"},
      {"passcode", [](auto& r) { return r.AuthenticateSSO("P"); },
       "grant_type=password&passcode=P&scope="},
      {"passcode and IAM", [](auto& r) { return r.AuthenticateSSOAndConnectIAM("P", "I"); },
       "connect_to_iam_token=I&grant_type=password&passcode=P&scope="},
      {"API key", [](auto& r) { return r.AuthenticateAPIKey("K"); },
       "grant_type=password&password=K&scope=&username=apikey"},
      {"IAM token", [](auto& r) { return r.AuthenticateWithIAMToken("I"); },
       "grant_type=iam_token&iam_token=I&scope="},
      {"refresh", [](auto& r) { return r.RefreshToken("R1"); },
       "grant_type=refresh_token&refresh_token=R1&scope="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("POST", "/oauth/token")
        .Reply(200, R"({"access_token":"A","token_type":"bearer","refresh_token":"R"})");
    auto got = c.call(Repository(server));
    ASSERT_TRUE(got) << got.error().message;
    // The type is kept in the letter case of the answer, so this is "bearer" and not "Bearer".
    EXPECT_EQ(got->String(), "bearer A");
    EXPECT_EQ(got->RefreshToken, "R");
    const support::RecordedRequest sent = server.Requests().at(0);
    EXPECT_EQ(sent.body, c.want_body);
    // The credentials are the client name cf with an empty secret. The colon has to stay, as Basic
    // credentials are a name and a password parted by one.
    EXPECT_EQ(sent.Header("Authorization"), "Basic " + platform::base64::Encode("cf:"));
  }
}

// The status is 401 in all the cases, so the differences in kind and message come from the body
// alone.
TEST(UAARepository, ErrorAnswersMapToTheirErrors) {
  i18n::InitAtStart();  // the texts are the en_US catalogue's
  struct Case {
    std::string body;
    platform::ErrorKind want_kind;
    std::string want_message;
  };
  // The spelling matters: "invalid-token" with a hyphen gives kInvalidToken, while "invalid_token"
  // with an underscore is an ordinary remote error. invalid_grant has a message of its own but
  // stays generic, and a body that is no JSON is quoted as it came.
  const Case cases[] = {
      {R"({"error":"invalid-token","error_description":"old"})", platform::ErrorKind::kInvalidToken,
       "Invalid token: old"},
      {R"({"error":"invalid_token","error_description":"old"})", platform::ErrorKind::kGeneric,
       "Remote server error. Status code: 401, error code: invalid_token, message: old"},
      {R"({"error":"invalid_grant","error_description":"no"})", platform::ErrorKind::kGeneric,
       "Invalid grant type: no"},
      {"<html>", platform::ErrorKind::kErrorResponse,
       "Error response from server. Status code: 401; message: <html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    FakeServer server;
    server.On("POST", "/oauth/token").Reply(401, c.body);
    auto got = Repository(server).RefreshToken("R1");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.want_kind);
    EXPECT_EQ(got.error().message, c.want_message);
  }
}

// The caller passes the complete header value, type included. DisconnectIAM adds nothing to it, so
// a bare token would go out without a type. The request has an empty body.
TEST(UAARepository, DisconnectSendsTheTokenAsItIs) {
  FakeServer server;
  // The two answers are used up in order: the first call succeeds and the second is refused.
  server.On("POST", "/oauth/token/disconnect")
      .Reply(200, "")
      .Reply(401, R"({"error":"invalid-token"})");
  ASSERT_TRUE(Repository(server).DisconnectIAM("bearer U"));
  EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "bearer U");
  EXPECT_EQ(server.Requests().at(0).body, "");
  // This refusal has no description, and the error code alone is enough to give the kind.
  auto refused = Repository(server).DisconnectIAM("bearer U");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, platform::ErrorKind::kInvalidToken);
}

}  // namespace
}  // namespace sdk::cirrane::authentication
