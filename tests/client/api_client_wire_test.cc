// The transport core against real sockets: the loopback fake server plays each failure of the
// table, a fake IAM service answers the context's real refresh, and the trace shows an exchange.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "client/api_client.h"
#include "client/client_base.h"
#include "client/params.h"
#include "models/key.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/cirrane/trace/trace.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin_context.h"
#include "support/certificate_cases.h"
#include "support/fake_context.h"
#include "support/fake_server.h"
#include "support/fake_ui.h"  // ColorEnv
#include "support/process_state.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace {

using client::Method;
using platform::ErrorKind;
using support::FakeServer;

// The trailing newline puts the exchange error on a line of its own. The closed-port test compares
// this text byte for byte as a prefix, so a change of wording must be made here too.
constexpr char kTip[] =
    "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
    "environment variable is correctly set. Else, check your network connection.\n";
constexpr char kPath[] = "/v1/keys/k1";
constexpr char kQuery[] = "?version=2019-01-01";

// Only 404 is declared as an error status. A 401 that remains after the refresh is therefore
// expected in the general "Error response from server" wording.
inline constexpr client::Operation<client::IDParams, client::Decoded<models::Key>> kGetKey{
    .name = "GetKeysID", .method = Method::kGet, .path = "/keys/{id}", .errors = {404}};
inline constexpr client::Operation<client::IDParams, client::EmptyNoContent> kDeleteKey{
    .name = "DeleteKeysID", .method = Method::kDelete, .path = "/keys/{id}", .success = 204};
inline constexpr client::Operation<client::BodyIDParams<models::Key>, client::Decoded<models::Key>>
    kPatchKey{.name = "PatchKeysID", .method = Method::kPatch, .path = "/keys/{id}"};
inline constexpr client::Operation<client::BodyParams<models::Key>, client::Decoded<models::Key>>
    kPostKey{.name = "PostKeys", .method = Method::kPost, .path = "/keys", .success = 201};

// A client of one operation, whose list of pages the budget test counts.
inline constexpr std::tuple kKeyOperations{&kGetKey};
// The budget is attached to the client object, so repeated GetKey calls on one KeyClient add up
// like the pages of a list. A fresh client for each call would not show that.
class KeyClient : public client::ClientBase<kKeyOperations> {
 public:
  using ClientBase::ClientBase;
  platform::Result<client::Decoded<models::Key>> GetKey() { return Call<kGetKey>({.ID = "k1"}); }
};

class Wire : public ::testing::Test {
 protected:
  // The base the handlers give: the server's URL followed by "/v1".
  static std::string Base(const FakeServer& server) { return server.URL() + "/v1"; }

  // Builds a new client for each call, so a setting changed on the context beforehand is in place
  // when the client is made. The null transport selects real sockets, where other tests pass a
  // fake one.
  platform::Result<client::Decoded<models::Key>> GetKey(sdk::plugin::PluginContext& context,
                                                        const FakeServer& server) {
    client::APIClient api(context, nullptr, Base(server));
    return api.Call(kGetKey, {.ID = "k1"});
  }

  std::unique_ptr<support::FakeContext> context = support::FakeContext::LoggedIn();
  // A timeout variable in the developer's shell would replace the context's own limit, and a proxy
  // variable could lead requests away from the loopback server. As a member, this keeps them unset
  // for the whole test.
  support::ScopedEnv env{
      {"NIMBREL_HTTP_TIMEOUT", std::nullopt}, {"CIRRANE_HTTP_TIMEOUT", std::nullopt},
      {"HTTP_PROXY", std::nullopt},           {"http_proxy", std::nullopt},
      {"HTTPS_PROXY", std::nullopt},          {"https_proxy", std::nullopt}};
};

TEST_F(Wire, AClosedPortGivesTheTipThenTheExchangeError) {
  FakeServer closed({.mode = support::Mode::kClosedPort});
  const auto got = GetKey(*context, closed);
  ASSERT_FALSE(got);
  // The prefix stops after the colon because the rest is the system's own reason, which differs
  // between platforms. The size check below requires only that some reason follows.
  const std::string exchange = "Get " + closed.URL() + kPath + kQuery + ": ";
  EXPECT_TRUE(got.error().message.starts_with(kTip + exchange)) << got.error().message;
  EXPECT_GT(got.error().message.size(), (kTip + exchange).size());
  EXPECT_EQ(got.error().kind, ErrorKind::kConnect);
}

TEST_F(Wire, CertificatesAreRefusedByReasonUnlessSSLIsDisabled) {
  for (const support::RefusedCertificate& c : support::RefusedCertificates()) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so each certificate is judged against its own trusted set
    // and not that of the case before.
    support::TrustOnly trust(c.trusted);
    FakeServer tls({.mode = support::Mode::kTLS, .certificate = c.certificate});
    tls.On("GET", kPath).Reply(200, R"({"id":"k1"})");
    // Must be set on every pass, since the previous one left it true.
    context->ssl_disabled = false;
    const auto refused = GetKey(*context, tls);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Received invalid SSL certificate from 127.0.0.1:" +
                                           std::to_string(tls.port()) + c.reason);
    context->ssl_disabled = true;
    // The same server and certificate now succeed, which shows that the certificate check alone
    // caused the refusal above.
    const auto accepted = GetKey(*context, tls);
    ASSERT_TRUE(accepted) << accepted.error().message;
    EXPECT_EQ(accepted->Payload.ID, "k1");
  }
}

TEST_F(Wire, ASilentServerMeetsTheTimeLimit) {
  FakeServer late;
  late.On("GET", kPath).Reply(200, R"({"id":"k1"})").Delay(support::kLongAfterTheLimit);
  // Must be set before GetKey builds its client. The fixture has unset both timeout variables, so
  // this value is the one in force.
  context->http_timeout = 1;
  const auto got = GetKey(*context, late);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, ErrorKind::kTimeout) << got.error().message;
  EXPECT_TRUE(got.error().message.starts_with("Get " + late.URL() + kPath)) << got.error().message;
}

TEST_F(Wire, EveryRequestCarriesTheTokenAndJSONHeaders) {
  FakeServer api;
  api.On("GET", kPath).Reply(200, "{}");
  api.On("DELETE", kPath).Reply(204);
  api.On("PATCH", kPath).Reply(200, "{}");
  api.On("POST", "/v1/keys").Reply(201, "{}");
  // One client makes all four calls, so the connection check at the end shows that even a shared
  // client opens a new connection for each request.
  client::APIClient core(*context, nullptr, Base(api));
  ASSERT_TRUE(core.Call(kGetKey, {.ID = "k1"}));
  ASSERT_TRUE(core.Call(kDeleteKey, {.ID = "k1"}));
  ASSERT_TRUE(core.Call(kPatchKey, {.ID = "k1"}));
  ASSERT_TRUE(core.Call(kPostKey, {}));
  const auto sent = api.Requests();
  ASSERT_EQ(sent.size(), 4u);
  for (const support::RecordedRequest& r : sent) {
    SCOPED_TRACE(r.method);
    EXPECT_EQ(r.Header("Authorization"), "Bearer access-1");
    // The count is checked beside the value because a header sent twice with the right value would
    // pass the value check alone.
    EXPECT_EQ(r.Count("Accept"), 1);
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Count("Content-Type"), 1);
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.query(), "version=2019-01-01");
    // The pointer difference is the request's zero-based index: the third request has index 2 and
    // must arrive on connection 3. This needs r to be a reference into sent; a copy would make the
    // subtraction meaningless.
    EXPECT_EQ(r.connection, &r - sent.data() + 1);  // a new connection for each request
  }
}

// The context's real refresh, over a host file, against a fake IAM service.
class WireRefresh : public Wire {
 protected:
  // The members are built before this body runs, so the IAM server's URL and the temporary
  // directory already exist. The host file is written before the context that uses it is created.
  // "Zzz" is an extra key, there to show that storing new tokens keeps what else the file holds.
  WireRefresh() {
    sdk::i18n::InitAtStart();
    support::WriteFile(host_file(), R"({"Zzz":1,"IAMEndpoint":")" + iam.URL() +
                                        R"(","IAMToken":"Bearer OLD","IAMRefreshToken":"R1"})");
    real = sdk::plugin::createPluginContext(
        (dir.path() / "plugins").string(),
        sdk::cirrane::configuration::core_config::NewCoreConfigFromPath(
            (dir.path() / ".cf/config.json").string(), host_file().string(), nullptr));
  }
  std::filesystem::path host_file() const { return dir.path() / "config.json"; }

  // Members are destroyed in reverse order: the context goes first, then the directory with its
  // host file, then the servers. Keep real last so that it never outlives what it works on.
  FakeServer api, iam;
  support::ScopedEnv no_variable{{"IAM_ENDPOINT", std::nullopt}};
  support::TempDir dir;
  std::unique_ptr<sdk::plugin::PluginContext> real;
};

TEST_F(WireRefresh, A401IsRefreshedStoredAndSentOnceMore) {
  // The replies are played in order: the first request meets the 401, and the resent one gets the
  // record.
  api.On("GET", kPath).Reply(401).Reply(200, R"({"id":"k1"})");
  iam.On("POST", "/identity/token")
      .Reply(200, R"({"access_token":"NEW","refresh_token":"R2","token_type":"Bearer"})");
  const auto got = GetKey(*real, api);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->Payload.ID, "k1");
  const auto sent = api.Requests();
  ASSERT_EQ(sent.size(), 2u);
  // The order matters: the stored token is tried first, and the refreshed one appears only on the
  // resend.
  EXPECT_EQ(sent[0].Header("Authorization"), "Bearer OLD");
  EXPECT_EQ(sent[1].Header("Authorization"), "Bearer NEW");
  EXPECT_EQ(iam.Requests().size(), 1u);
  // The file is rewritten with indented keys in ascending order, both tokens replaced and "Zzz"
  // kept. The stored value "Bearer NEW" joins the answer's token_type and access_token.
  EXPECT_EQ(support::ReadFile(host_file()),
            "{\n  \"IAMEndpoint\": \"" + iam.URL() +
                "\",\n  \"IAMRefreshToken\": \"R2\",\n  \"IAMToken\": \"Bearer NEW\",\n"
                "  \"Zzz\": 1\n}");
}

TEST_F(WireRefresh, ASecond401GoesToTheReaderWithoutAnotherRefresh) {
  // The single scripted reply answers both the first request and the resend, so the new token is
  // refused as well. Its body "no" becomes the description in the message.
  api.On("GET", kPath).Reply(401, "no");
  iam.On("POST", "/identity/token")
      .Reply(200, R"({"access_token":"NEW","refresh_token":"R2","token_type":"Bearer"})");
  const auto got = GetKey(*real, api);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "Error response from server. Status code: 401; description: no.");
  EXPECT_EQ(api.Requests().size(), 2u);
  EXPECT_EQ(iam.Requests().size(), 1u);
}

TEST_F(WireRefresh, ARefusedRefreshTokenIsAnExpiredLogin) {
  api.On("GET", kPath).Reply(401);
  iam.On("POST", "/identity/token")
      .Reply(400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone"})");
  // Gives the command name that the relogin message quotes, so the expected text does not depend
  // on the environment.
  support::ScopedEnv cli{{"NIMBREL_CLI", "nimbrel"}};
  const auto got = GetKey(*real, api);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message,
            "\nYour login state has expired. Use 'nimbrel' to relogin and try again.\n");
  // Without a new token there is nothing to resend, so the API sees just the first request.
  EXPECT_EQ(api.Requests().size(), 1u);
}

// The pages of one list count against its budget together; the context's refresh after a 401
// between two of them does not, however large its answer.
TEST_F(WireRefresh, ARefreshBetweenPagesSpendsNothingOfTheListsBudget) {
  // Each page is 401 bytes: 10 before the spaces, 390 spaces and the closing brace. JSON allows
  // the spaces, so the record still decodes.
  const std::string page = R"({"id":"k1")" + std::string(390, ' ') + "}";
  // The first GetKey takes the page; the second takes the 401 and, after the refresh, the page
  // again. The last reply then repeats for the third call.
  api.On("GET", kPath).Reply(200, page).Reply(401).Reply(200, page);
  iam.On("POST", "/identity/token")
      .Reply(200, R"({"access_token":"NEW",)" + std::string(700, ' ') +
                      R"("refresh_token":"R2","token_type":"Bearer"})");
  // The client holds a pointer to the budget, so the budget is declared first and outlives it.
  // After one page 599 bytes remain; the token answer exceeds 700, so counting it would make the
  // second call fail.
  platform::http::BodyBudget budget(1000);
  KeyClient list(*real, nullptr, Base(api));
  list.CountPagesAgainst(&budget);
  ASSERT_TRUE(list.GetKey());
  const auto second = list.GetKey();
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(second->Payload.ID, "k1");
  EXPECT_EQ(iam.Requests().size(), 1u);
  // 1000 - 2 * 401 leaves 198 bytes, too few for a third page of 401.
  EXPECT_EQ(budget.left(), 1000 - 2 * page.size());
  // The resent page counted: a third one passes the list's limit.
  const auto third = list.GetKey();
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error().message,
            "Get " + api.URL() + kPath + kQuery +
                ": the answers' bodies together are larger than the limit of 1000 bytes");
}

TEST_F(Wire, TheTraceShowsTheExchangeWithTheTokenHidden) {
  // Colours are off so that the markers and headers searched for below appear as plain text.
  support::ColorEnv colors{"false"};
  support::TempDir dir;
  const std::string file = (dir.path() / "trace.log").string();
  // Held in an optional so that the logger can be ended in the middle of the test, before the file
  // is read.
  std::optional<support::ScopedTraceLogger> tracing(std::in_place,
                                                    sdk::cirrane::trace::NewLogger(file));
  FakeServer api;
  api.On("GET", kPath).Reply(200, R"({"id":"k1"})");
  ASSERT_TRUE(GetKey(*context, api));
  FakeServer closed({.mode = support::Mode::kClosedPort});
  ASSERT_FALSE(GetKey(*context, closed));
  tracing.reset();  // closes the file

  const std::string trace = support::ReadFile(file);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(api.port()) + "\r\n";
  const std::size_t request = trace.find("\nREQUEST: [");
  const std::size_t line =
      trace.find(std::string("GET ") + kPath + kQuery + " HTTP/1.1\r\n" + host);
  const std::size_t response = trace.find("\nRESPONSE: [");
  const std::size_t status = trace.find("HTTP/1.1 200 OK\r\n");
  // The comparisons below also catch missing parts: npos is the largest value, so a missing
  // request line or response marker fails the next comparison. A missing status line makes the
  // body search start at npos and fail.
  ASSERT_NE(request, std::string::npos) << trace;
  EXPECT_LT(request, line) << trace;
  EXPECT_LT(line, response) << trace;
  EXPECT_LT(response, status) << trace;
  EXPECT_NE(trace.find(R"({"id":"k1"})", status), std::string::npos) << trace;
  EXPECT_NE(trace.find("Authorization: [PRIVATE DATA HIDDEN]"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("access-1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Accept: application/json\r\n"), std::string::npos) << trace;
  // The refused exchange: its request dump alone.
  const std::string closed_host = "Host: 127.0.0.1:" + std::to_string(closed.port());
  // This must hold for the next check to mean anything: a search starting from npos finds nothing
  // and would pass. Starting at the closed host also skips the response of the first exchange.
  EXPECT_NE(trace.find(closed_host), std::string::npos) << trace;
  EXPECT_EQ(trace.find("\nRESPONSE: [", trace.find(closed_host)), std::string::npos) << trace;
}

}  // namespace
