// IAM token requests against a fake IAM service on 127.0.0.1.
#include <gtest/gtest.h>

#include "platform/base64/base64.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/i18n/i18n.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"

namespace sdk::cirrane::authentication {
namespace {

using support::FakeServer;

// One answer serves all the operations, as it holds an IAM pair and a UAA pair. Their values
// differ (A2 and R2 against U2 and UR2), so a token read from the wrong field shows up in the
// comparison. The two literals join into one JSON object.
constexpr const char* kTokens =
    R"({"access_token":"A2","refresh_token":"R2","token_type":"Bearer","uaa_token":"U2",)"
    R"("uaa_refresh_token":"UR2","expires_in":3600})";

// Builds a repository that talks to the fake server. TokenEndpoint is the full address with its
// path, not just the host. The secret can be replaced, so that a test can also pass an empty one.
IAMAuthRepository Repository(const FakeServer& server, std::string secret = "tq") {
  return NewIAMAuthRepository(
      {.TokenEndpoint = server.URL() + "/identity/token", .ClientSecret = std::move(secret)},
      common::rest::NewClient());
}

// The body is compared as a whole, so the order of the fields is part of the check: they go out
// sorted by key. The client's credentials travel in the Authorization header and not in the form;
// "tq" there is the helper's default secret.
TEST(IAMAuthRepository, RefreshPostsTheExactFormWithTheClientsCredentials) {
  FakeServer server;
  server.On("POST", "/identity/token").Reply(200, kTokens);
  auto token = Repository(server).RefreshToken("R1");
  ASSERT_TRUE(token) << token.error().message;
  EXPECT_EQ(token->String(), "Bearer A2");
  EXPECT_EQ(token->RefreshToken, "R2");

  const support::RecordedRequest sent = server.Requests().at(0);
  EXPECT_EQ(sent.body, "grant_type=refresh_token&refresh_token=R1&response_type=cloud_iam");
  EXPECT_EQ(sent.Header("Authorization"), "Basic " + platform::base64::Encode("cq:tq"));
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.Header("Accept"), "application/json");
}

// A configuration that names no secret takes the one the build was given, so callers need not set
// the field.
TEST(IAMAuthRepository, TheBuildsOwnSecretIsTheDefault) {
  EXPECT_EQ(IAMConfig{}.ClientSecret, support::kTestIAMClientSecret);
}

// Runs each operation against its own server and checks both directions: the form that was sent
// and the token that was picked from the shared answer.
TEST(IAMAuthRepository, EachOperationSendsItsGrantAndGetsItsToken) {
  // The two ids go out under other names: AccountID as bss_account and KTRAccountID as
  // ktr_account.
  const AccountsInfo accounts{.AccountID = "acc", .KTRAccountID = "ktr"};
  struct Case {
    const char* name;
    // The calls give a text and not a Token, so that the operation that returns two tokens fits
    // the same table.
    std::function<platform::Result<std::string>(const IAMAuthRepository&)> call;
    std::string want_body;
    std::string want_token;
  };
  // Puts both halves of a token into one text, such as "Bearer A2/R2", so a single comparison
  // covers them. An error is passed on unchanged.
  const auto iam = [](platform::Result<Token> t) -> platform::Result<std::string> {
    if (!t) return t.error();
    return t->String() + "/" + t->RefreshToken;
  };
  // The expected bodies are form-encoded: a space becomes '+', a colon %3A and a comma %2C. Their
  // keys are sorted, so a new field has to be put in its alphabetical place. GetUAAToken sends an
  // access token where the other exchanges send a refresh token, and it reads the uaa_ fields of
  // the answer, giving U2 and UR2, with the same token_type.
  const Case cases[] = {
      {"password", [&](auto& r) { return iam(r.AuthenticatePassword("u", "p w")); },
       "grant_type=password&password=p+w&response_type=cloud_iam&username=u", "Bearer A2/R2"},
      {"API key", [&](auto& r) { return iam(r.AuthenticateAPIKey("K")); },
       "apikey=K&grant_type=urn%3Aorvane%3Aparams%3Aoauth%3Agrant-type%3Aapikey"
       "&response_type=cloud_iam",
       "Bearer A2/R2"},
      {"passcode", [&](auto& r) { return iam(r.AuthenticateSSO("P")); },
       "grant_type=urn%3Aorvane%3Aparams%3Aoauth%3Agrant-type%3Apasscode&passcode=P"
       "&response_type=cloud_iam",
       "Bearer A2/R2"},
      {"link accounts", [&](auto& r) { return iam(r.RefreshTokenToLinkAccounts("R1", accounts)); },
       "bss_account=acc&grant_type=refresh_token&ktr_account=ktr&refresh_token=R1"
       "&response_type=cloud_iam",
       "Bearer A2/R2"},
      {"UAA token", [&](auto& r) { return iam(r.GetUAAToken("A1")); },
       "access_token=A1&grant_type=urn%3Aorvane%3Aparams%3Aoauth%3Agrant-type%3Aderive"
       "&response_type=uaa&uaa_client_id=cf&uaa_client_secret=",
       "Bearer U2/UR2"},
      {"both tokens",
       [&](auto& r) -> platform::Result<std::string> {
         // A single request asks for both kinds through the response type "cloud_iam,uaa", and one
         // answer fills both tokens.
         auto both = r.RefreshTokenToLinkAccountsAndGetUAAToken("R1", accounts);
         if (!both) return both.error();
         return both->IAM.String() + "/" + both->UAA.String();
       },
       "bss_account=acc&grant_type=refresh_token&ktr_account=ktr&refresh_token=R1"
       "&response_type=cloud_iam%2Cuaa&uaa_client_id=cf&uaa_client_secret=",
       "Bearer A2/Bearer U2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("POST", "/identity/token").Reply(200, kTokens);
    // The repository is a temporary that lives until this statement ends. That is enough, since
    // the result is a text of its own.
    auto got = c.call(Repository(server));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, c.want_token);
    EXPECT_EQ(server.Requests().at(0).body, c.want_body);
  }
}

// The error code in the body decides the kind. Only an answer with no usable code is reported by
// its status and raw body.
TEST(IAMAuthRepository, ErrorAnswersMapToTheirErrors) {
  i18n::InitAtStart();  // the texts are the en_US catalogue's
  // One byte more than 64 KiB, that is 65537 bytes, the smallest size that must be refused.
  const std::string past_limit((64 << 10) + 1, 'a');
  struct Case {
    int status;
    std::string body;
    platform::ErrorKind want_kind;
    std::string want_message;
  };
  // CQNIM0407E marks an invalid token, and errorDetails is preferred to errorMessage when both are
  // there. Another code gives a generic error that names it. An empty code is treated like a body
  // that is no JSON, so the body is quoted whole. The size limit holds for the access token and
  // the refresh token alike.
  const Case cases[] = {
      {400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone"})",
       platform::ErrorKind::kInvalidToken, "Invalid token: gone"},
      {400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone","errorDetails":"expired"})",
       platform::ErrorKind::kInvalidToken, "Invalid token: expired"},
      {400, R"({"errorCode":"XYZ0001E","errorMessage":"bad"})", platform::ErrorKind::kGeneric,
       "Remote server error. Status code: 400, error code: XYZ0001E, message: bad"},
      {500, "oops", platform::ErrorKind::kErrorResponse,
       "Error response from server. Status code: 500; message: oops"},
      {400, R"({"errorCode":"","errorMessage":"bad"})", platform::ErrorKind::kErrorResponse,
       R"(Error response from server. Status code: 400; message: {"errorCode":"","errorMessage":"bad"})"},
      {200, "", platform::ErrorKind::kGeneric, "empty response body"},
      // An answer 200 that cannot be stored is a failed request, so that nothing of it is.
      {200, "{}", platform::ErrorKind::kGeneric, "The IAM answer holds no access token"},
      {200, R"({"access_token":"","refresh_token":"R2"})", platform::ErrorKind::kGeneric,
       "The IAM answer holds no access token"},
      {200, R"({"access_token":")" + past_limit + R"(","refresh_token":"R2"})",
       platform::ErrorKind::kGeneric, "The IAM answer holds a token larger than 64 KiB"},
      {200, R"({"access_token":"A2","refresh_token":")" + past_limit + R"("})",
       platform::ErrorKind::kGeneric, "The IAM answer holds a token larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    // Some bodies hold a token of more than 64 KiB, so the trace shows just their first 80 bytes.
    SCOPED_TRACE(c.body.substr(0, 80));
    FakeServer server;
    server.On("POST", "/identity/token").Reply(c.status, c.body);
    auto got = Repository(server).RefreshToken("R1");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.want_kind);
    EXPECT_EQ(got.error().message, c.want_message);
  }
}

// The limit itself is still allowed: both tokens have exactly 65536 bytes. The comparison at the
// end also shows that the token was not shortened.
TEST(IAMAuthRepository, TokensOfUpTo64KiBAreTaken) {
  const std::string limit(64 << 10, 'a');
  FakeServer server;
  server.On("POST", "/identity/token")
      .Reply(200, R"({"access_token":")" + limit + R"(","refresh_token":")" + limit +
                      R"(","token_type":"Bearer"})");
  auto got = Repository(server).RefreshToken("R1");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->RefreshToken, limit);
}

// The missing secret is noticed before a request goes out, as the server's empty record shows. The
// message has to name the variable that supplies the secret, and the rest of its wording is left
// open.
TEST(IAMAuthRepository, WithoutAClientSecretNothingIsSent) {
  i18n::InitAtStart();  // the texts are the en_US catalogue's
  FakeServer server;
  // The explicit empty text replaces the helper's default secret.
  auto got = Repository(server, "").RefreshToken("R1");
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().message.find("VELMORA_IAM_CLIENT_SECRET"), std::string::npos)
      << got.error().message;
  EXPECT_TRUE(server.Requests().empty());
}

// The type and the token are joined by a space and the result is trimmed, so a token without a
// type gives "A" with no leading space, and an empty token gives the empty text. In the last case
// the form feed in front and the vertical tab and no-break space behind all go, so trimming covers
// more than ASCII white space.
TEST(Token, StringIsTypeAndTokenTrimmed) {
  EXPECT_EQ((Token{.AccessToken = "A", .TokenType = "Bearer"}).String(), "Bearer A");
  EXPECT_EQ((Token{.AccessToken = "A"}).String(), "A");
  EXPECT_EQ((Token{}).String(), "");
  // White space is any the text holds at its ends, as the service may pad it.
  EXPECT_EQ((Token{.AccessToken = "A\v\u00a0", .TokenType = "\fBearer"}).String(), "Bearer A");
}

}  // namespace
}  // namespace sdk::cirrane::authentication
