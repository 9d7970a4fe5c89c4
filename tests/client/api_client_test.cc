// The transport core: the full URL, the headers of every request, and its failure table (empty
// token, failed exchanges, the one refresh after a 401).
#include "client/api_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "client/errors.h"
#include "client/params.h"
#include "models/key.h"
#include "support/fake_context.h"
#include "support/fake_transport.h"
#include "support/scoped_env.h"

namespace {

using client::Method;
using platform::ErrorKind;
using Reply = support::FakeTransport::Reply;

constexpr char kURL[] = "https://127.0.0.1:8443/v1/keys/k1?version=2019-01-01";
// Ends in a line break because the description of the failed exchange follows it directly.
constexpr char kTip[] =
    "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
    "environment variable is correctly set. Else, check your network connection.\n";
// Expected in three situations: an empty stored token, a refused refresh token, and a refresh that
// succeeds but yields an empty token.
constexpr char kLoginExpired[] =
    "\nYour login state has expired. Use 'nimbrel' to relogin and try again.\n";

inline constexpr client::Operation<client::IDParams, client::Decoded<models::Key>> kGetKey{
    .name = "GetKeysID", .method = Method::kGet, .path = "/keys/{id}", .errors = {404}};
// Unlike kGetKey this operation carries a body, which the resend test needs in order to compare
// what was sent each time.
inline constexpr client::Operation<client::BodyIDParams<models::Key>, client::Decoded<models::Key>>
    kPatchKey{.name = "PatchKeysID", .method = Method::kPatch, .path = "/keys/{id}"};

TEST(FullURL, JoinsTheBaseAndTheCleanedTemplate) {
  support::FakeContext context;
  struct Case {
    const char* base;
    const char* path;
    std::string want;
  };
  // In "//a/./b/../c/" the empty and "." segments drop out, "b/.." cancels and the last slash
  // goes, leaving "/a/c". "/../.." cannot climb out of the base's "/v1". A path that is itself a
  // full URL replaces the base and is not cleaned, so its "x/.." stays.
  const Case cases[] = {
      {"127.0.0.1:8443/v1", "/instances/{id}", "https://127.0.0.1:8443/v1/instances/{id}"},
      {"127.0.0.1:8443/v1", "instances", "https://127.0.0.1:8443/v1/instances"},
      {"127.0.0.1:8443/v1", "", "https://127.0.0.1:8443/v1/"},
      {"127.0.0.1:8443/v1", "//a/./b/../c/", "https://127.0.0.1:8443/v1/a/c"},
      {"127.0.0.1:8443/v1", "/../..", "https://127.0.0.1:8443/v1/"},
      // Only the path is cleaned: a query carries page tokens.
      {"127.0.0.1:8443/v1", "/a//b/?start=x//y/../z",
       "https://127.0.0.1:8443/v1/a/b?start=x//y/../z"},
      {"http://127.0.0.1:8080/v1", "/keys", "http://127.0.0.1:8080/v1/keys"},
      {"127.0.0.1:8443/v1", "https://127.0.0.1:9/x/../y", "https://127.0.0.1:9/x/../y"},
      {"127.0.0.1:8443/v1", "http://127.0.0.1:9/y", "http://127.0.0.1:9/y"},
      // A scheme's letter case does not matter.
      {"127.0.0.1:8443/v1", "HTTPS://127.0.0.1:9/y", "HTTPS://127.0.0.1:9/y"},
      {"HTTP://127.0.0.1:8080/v1", "/keys", "HTTP://127.0.0.1:8080/v1/keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    client::APIClient api(context, nullptr, c.base);
    EXPECT_EQ(api.FullURL(c.path), c.want);
  }
  client::APIClient without(context, nullptr, "");
  // With no base to join, the path must come back exactly as given, without even the cleaning that
  // would turn "a//b" into "a/b".
  without.BaseURL = nullptr;
  EXPECT_EQ(without.FullURL("a//b"), "a//b");
}

// The client borrows the context and the transport, so both are declared before it and destroyed
// after it. Tests alter the context once the client exists, and the next call must see the change.
class APIClientTest : public ::testing::Test {
 protected:
  platform::Result<client::Decoded<models::Key>> GetKey() {
    return api.Call(kGetKey, {.ID = "k1"});
  }

  std::unique_ptr<support::FakeContext> context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  client::APIClient api{*context, &transport, "127.0.0.1:8443/v1"};
};

TEST_F(APIClientTest, DefaultHeadersFillOnlyWhatTheRequestLacks) {
  api.DefaultHeader = {{"Accept", {"text/plain"}}, {"X-Extra", {"1", "2"}}};
  transport.Expect("GET", kURL, {.body = "{}"});
  ASSERT_TRUE(GetKey());
  const platform::http::Header& sent = transport.Requests().at(0).header;
  EXPECT_EQ(platform::http::HeaderValue(sent, "Accept"), "text/plain");
  EXPECT_EQ(platform::http::HeaderValue(sent, "X-Extra"), "1");
  // The lookup above yields a single value, so the second one is counted in the raw header list: a
  // default with two values must go out as two entries.
  EXPECT_EQ(
      std::count(sent.begin(), sent.end(), std::pair<std::string, std::string>{"X-Extra", "2"}), 1);
}

// The defaults go through the request's own checks, as the SDK client's do: a line break in one
// would put a line of its own on the wire.
TEST_F(APIClientTest, ADefaultHeaderWithALineBreakSendsNothing) {
  api.DefaultHeader = {{"X-Default", {"a\r\nX-Evil: 1"}}};
  const auto got = GetKey();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message,
            "invalid header \"X-Default\": it holds a line break or NUL byte; nothing was sent");
  EXPECT_TRUE(transport.Requests().empty());
}

// The hook runs before the exchange, and its error must reach the caller unchanged, without the
// "Get ...: " wording used for failed exchanges.
TEST_F(APIClientTest, ABeforeHookThatFailsStopsTheCall) {
  api.Before = [](sdk::common::rest::Request&) -> platform::Result<void> {
    return platform::MakeError("hook said no");
  };
  const auto got = GetKey();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "hook said no");
  EXPECT_TRUE(transport.Requests().empty());
}

TEST_F(APIClientTest, AnEmptyStoredTokenFailsBeforeAnyRequest) {
  // Emptied after the client was built, so the check has to read the token at call time.
  context->iam_token = "";
  const auto got = GetKey();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, kLoginExpired);
  EXPECT_TRUE(transport.Requests().empty());
}

// A refused connection gets the proxy tip and the exchange's description. Certificate failures
// replace the cause with a text naming host and port, plus a reason for two of the three kinds.
// Timeouts and broken connections get the description without the tip, since a connection problem
// of the proxy sort is not what they show.
TEST_F(APIClientTest, FailedExchangesAreWordedByKind) {
  struct Case {
    const char* name;
    platform::Error failure;
    std::string want;
  };
  const std::string exchange = std::string("Get ") + kURL + ": ";
  const Case cases[] = {
      {"closed port", platform::MakeError("Connection refused", ErrorKind::kConnect),
       kTip + exchange + "Connection refused"},
      {"unknown authority", platform::MakeError("self-signed", ErrorKind::kCertUnknownAuthority),
       "Received invalid SSL certificate from 127.0.0.1:8443 - unknown authority"},
      {"wrong host", platform::MakeError("no match", ErrorKind::kCertHostMismatch),
       "Received invalid SSL certificate from 127.0.0.1:8443 - not valid for the requested host"},
      {"expired", platform::MakeError("expired", ErrorKind::kCertInvalid),
       "Received invalid SSL certificate from 127.0.0.1:8443"},
      {"silent server under a time limit", platform::MakeError("timed out", ErrorKind::kTimeout),
       exchange + "timed out"},
      {"broken connection", platform::MakeError("reset by peer", ErrorKind::kNetwork),
       exchange + "reset by peer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transport and client per case keep one case's scripted failure from answering
    // another's request.
    support::FakeTransport fresh;
    client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
    fresh.ExpectFailure("GET", kURL, c.failure);
    const auto got = api_fresh.Call(kGetKey, {.ID = "k1"});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, c.want);
    // The kind stays, so that a time limit is worded as such where the error is reported.
    EXPECT_EQ(got.error().kind, c.failure.kind);
  }
}

TEST_F(APIClientTest, A401IsRefreshedAndSentOnceMore) {
  // The refresh result is the whole authorisation value, token type included, and is expected in
  // the header as it stands.
  context->refreshes.push_back(std::string("Bearer access-2"));
  transport.Expect("GET", kURL, {.status = 401});
  transport.Expect("GET", kURL, {.body = R"({"id":"k1"})"});
  const auto got = GetKey();
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->Payload.ID, "k1");
  // Exactly two: the refused request and its single repeat. The refresh itself goes through the
  // context and does not show up in this transport.
  ASSERT_EQ(transport.Requests().size(), 2u);
  EXPECT_EQ(platform::http::HeaderValue(transport.Requests()[1].header, "Authorization"),
            "Bearer access-2");
  // Later requests send the stored new token.
  transport.Expect("GET", kURL, {.body = "{}"});
  ASSERT_TRUE(GetKey());
  EXPECT_EQ(platform::http::HeaderValue(transport.Requests()[2].header, "Authorization"),
            "Bearer access-2");
}

TEST_F(APIClientTest, TheResentBodyIsTheSame) {
  context->refreshes.push_back(std::string("Bearer access-2"));
  transport.Expect("PATCH", kURL, {.status = 401});
  transport.Expect("PATCH", kURL, {.body = "{}"});
  ASSERT_TRUE(api.Call(kPatchKey, {.Body = {.Name = "k<1"}, .ID = "k1"}));
  // Comparing the two sends with each other catches a body that was used up or encoded differently
  // the second time; the check after it pins the exact bytes.
  EXPECT_EQ(transport.Requests().at(0).body, transport.Requests().at(1).body);
  EXPECT_EQ(transport.Requests().at(1).body,
            R"({"created_at":"0001-01-01T00:00:00.000Z","name":"k\u003c1"})");
}

// The error's kind separates the first two cases: kInvalidToken means that only a new login helps,
// while another failure keeps its cause in the text and suggests trying later. A successful but
// empty token is treated like the refused one.
TEST_F(APIClientTest, FailedRefreshes) {
  struct Case {
    const char* name;
    platform::Result<std::string> refresh;
    std::string want;
  };
  const Case cases[] = {
      {"refresh token refused",
       platform::MakeError("Invalid token: expired", ErrorKind::kInvalidToken), kLoginExpired},
      {"no IAM endpoint", platform::MakeError("IAM endpoint is not set"),
       "\nAuthentication failed. Unable to refresh auth token: IAM endpoint is not set. Try "
       "again later.\n"},
      {"an empty new token", std::string(), kLoginExpired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeTransport fresh;
    client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
    // Assigning replaces the whole queue, so the shared context starts each case with just this
    // one refresh result.
    context->refreshes = {c.refresh};
    // Only one exchange is scripted, because a failed refresh must not lead to a second request.
    fresh.Expect("GET", kURL, {.status = 401});
    const auto got = api_fresh.Call(kGetKey, {.ID = "k1"});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, c.want);
  }
}

// The repeat after a refresh must word its failures just as a first send does, tip included.
TEST_F(APIClientTest, AResendThatCannotConnectGetsTheTip) {
  context->refreshes.push_back(std::string("Bearer access-2"));
  transport.Expect("GET", kURL, {.status = 401});
  transport.ExpectFailure("GET", kURL, platform::MakeError("refused", ErrorKind::kConnect));
  const auto got = GetKey();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, kTip + std::string("Get ") + kURL + ": refused");
}

// The line break would let the token's tail travel as a header of its own. Only the failure and
// the absence of a request are checked here, not the wording.
TEST_F(APIClientTest, ATokenThatWouldAddAHeaderLineIsNotSent) {
  context->iam_token = "Bearer a\r\nX-Injected: 1";
  const auto got = GetKey();
  ASSERT_FALSE(got);
  EXPECT_TRUE(transport.Requests().empty());
}

TEST(TransportOptions, TakeTheTimeLimitAndTheSSLSetting) {
  // Both variables are unset for the length of the test, so that the context's 30 seconds decide
  // the limit whatever the developer's environment holds.
  support::ScopedEnv env{{"NIMBREL_HTTP_TIMEOUT", std::nullopt},
                         {"CIRRANE_HTTP_TIMEOUT", std::nullopt}};
  support::FakeContext context;
  context.http_timeout = 30;
  EXPECT_EQ(client::makeTransportOptions(context).timeout, std::chrono::seconds(30));
  EXPECT_FALSE(client::makeTransportOptions(context).insecure);
  context.ssl_disabled = true;
  EXPECT_TRUE(client::makeTransportOptions(context).insecure);
}

TEST(TransportOptions, WithoutALentClientEachRequestGetsTheRealTransport) {
  // Whatever the real transport makes of a port nobody listens on reaches the caller, worded.
  auto context = support::FakeContext::LoggedIn();
  // The null transport is what selects the real one; the other tests that make calls pass a fake
  // here.
  client::APIClient api(*context, nullptr, "127.0.0.1:9/v1");
  const auto got = api.Call(kGetKey, {.ID = "k1"});
  ASSERT_FALSE(got);
  // Looks only for the exchange's prefix, since the cause after it comes from the real transport
  // and can differ between systems; text in front of it, such as the tip, is allowed too.
  EXPECT_NE(got.error().message.find("Get https://127.0.0.1:9/v1/keys/k1?version=2019-01-01: "),
            std::string::npos)
      << got.error().message;
}

}  // namespace
