// The context's token refresh against a fake IAM service, over real host files.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/base64/base64.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin_context.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::plugin {
namespace {

namespace core_config = cirrane::configuration::core_config;

// The stored token is made of two of these members, token_type and access_token, joined by a
// space: "Bearer NEW".
constexpr const char* kNewTokens =
    R"({"access_token":"NEW","refresh_token":"R2","token_type":"Bearer","expires_in":3600})";

// Runs the refresh with a context built over files in a temporary directory. The fixture clears
// the variables for the endpoint and the time limit, since values from the developer's own
// environment could redirect or cut short the requests. A test that needs one of them sets it
// again in its own scope.
class Refresh : public ::testing::Test {
 protected:
  Refresh() { i18n::InitAtStart(); }

  // Writes the host file before the repository is made over it. The .cf file is not written here,
  // so a test that needs one has to write it before this call.
  std::unique_ptr<PluginContext> Context(const std::string& host) {
    support::WriteFile(host_file(), host);
    return createPluginContext(
        (dir_.path() / "plugins" / "p").string(),
        core_config::NewCoreConfigFromPath((dir_.path() / ".cf" / "config.json").string(),
                                           host_file().string(), nullptr));
  }
  std::filesystem::path host_file() const { return dir_.path() / "config.json"; }
  std::string HostWith(const std::string& iam_endpoint) const {
    // The keys are unsorted, on one line, and include the unrelated Zzz. A rewrite therefore
    // changes the bytes even if no value changes, which the tests below use to tell whether the
    // file was touched.
    return R"({"Zzz":1,"SDKVersion":"0.1.0","IAMEndpoint":")" + iam_endpoint +
           R"(","IAMToken":"Bearer OLD","IAMRefreshToken":"R1","HTTPTimeout":0})";
  }

  support::ScopedEnv env_{{"IAM_ENDPOINT", std::nullopt},
                          {"NIMBREL_HTTP_TIMEOUT", std::nullopt},
                          {"CIRRANE_HTTP_TIMEOUT", std::nullopt}};
  support::TempDir dir_;
};

TEST_F(Refresh, StoresTheNewPairByTheRawWriteKeepingOtherKeys) {
  support::FakeServer iam;
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);
  auto context = Context(HostWith(iam.URL()));
  auto token = context->RefreshIAMToken();
  ASSERT_TRUE(token) << token.error().message;
  EXPECT_EQ(*token, "Bearer NEW");
  // The context itself hands out the new token at once; no new context has to be made.
  EXPECT_EQ(context->IAMToken(), "Bearer NEW");

  const auto sent = iam.Requests();
  ASSERT_EQ(sent.size(), 1u);
  // The form fields are sorted by name, and R1 is the refresh token from the host file.
  EXPECT_EQ(sent[0].body, "grant_type=refresh_token&refresh_token=R1&response_type=cloud_iam");
  // The client identifies itself by Basic authentication: the name cq, a colon and the client
  // secret, encoded together in base64.
  EXPECT_EQ(
      sent[0].Header("Authorization"),
      "Basic " + platform::base64::Encode("cq:" + std::string(support::kTestIAMClientSecret)));
  EXPECT_EQ(sent[0].Count("User-Agent"), 0);
  // The write sorts and indents the whole object. Both tokens change, while Zzz and the SDKVersion
  // 0.1.0 keep their values.
  EXPECT_EQ(support::ReadFile(host_file()),
            "{\n  \"HTTPTimeout\": 0,\n  \"IAMEndpoint\": \"" + iam.URL() +
                "\",\n  \"IAMRefreshToken\": \"R2\",\n  \"IAMToken\": \"Bearer NEW\",\n"
                "  \"SDKVersion\": \"0.1.0\",\n  \"Zzz\": 1\n}");
}

TEST_F(Refresh, TheVariableNamesTheServiceWhateverTheFileSays) {
  support::FakeServer iam, other;
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);
  // The variable decides where the refresh goes, but it is not copied into the settings:
  // IAMEndpoint() still reports the file's address at the end.
  support::ScopedEnv endpoint{{"IAM_ENDPOINT", iam.URL()}};
  auto context = Context(HostWith(other.URL()));
  ASSERT_TRUE(context->RefreshIAMToken());
  EXPECT_EQ(iam.Requests().size(), 1u);
  EXPECT_TRUE(other.Requests().empty());
  EXPECT_EQ(context->IAMEndpoint(), other.URL());
}

TEST_F(Refresh, ARefusedRefreshLeavesTheFileAsItWas) {
  support::FakeServer iam;
  // The service's errorMessage becomes the tail of the error text, and this refusal is classed as
  // an invalid token.
  iam.On("POST", "/identity/token")
      .Reply(400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone"})");
  const std::string host = HostWith(iam.URL());
  auto context = Context(host);
  auto token = context->RefreshIAMToken();
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, platform::ErrorKind::kInvalidToken);
  EXPECT_EQ(token.error().message, "Invalid token: gone");
  // The comparison is by bytes, so even a rewrite with the same values would fail, as it would
  // sort and indent the file.
  EXPECT_EQ(support::ReadFile(host_file()), host);
}

TEST_F(Refresh, NoEndpointSendsNothing) {
  // An empty endpoint in the file counts as not set, and the refresh stops with that error.
  auto context = Context(HostWith(""));
  auto token = context->RefreshIAMToken();
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().message, "IAM endpoint is not set");
}

TEST_F(Refresh, AStalledServiceMeetsTheConfiguredLimit) {
  support::FakeServer late;
  // The reply would be a good one, but it comes after the limit set below, so the timeout is the
  // expected end. The delay has to stay longer than that limit.
  late.On("POST", "/identity/token").Reply(200, kNewTokens).Delay(support::kLongAfterTheLimit);
  support::ScopedEnv limit{{"NIMBREL_HTTP_TIMEOUT", "1"}};
  auto context = Context(HostWith(late.URL()));
  auto token = context->RefreshIAMToken();
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, platform::ErrorKind::kTimeout);
}

TEST_F(Refresh, TheCloudFoundryViewRefreshesFromItsAuthorizationEndpoint) {
  support::FakeServer uaa;
  uaa.On("POST", "/oauth/token")
      .Reply(200, R"({"access_token":"UNEW","token_type":"bearer","refresh_token":"UR2"})");
  // Here the address and the refresh token come from the .cf file; the host file is an empty
  // object. The view adds /oauth/token to AuthorizationEndpoint.
  support::WriteFile(dir_.path() / ".cf" / "config.json",
                     R"({"ConfigVersion":3,"Target":"https://cf.test","APIVersion":"2",)"
                     R"("AuthorizationEndpoint":")" +
                         uaa.URL() + R"(","RefreshToken":"UR1"})");
  auto context = Context("{}");
  auto token = context->CF().RefreshUAAToken();
  ASSERT_TRUE(token) << token.error().message;
  // The token type is kept in the service's own spelling, here in lower case.
  EXPECT_EQ(*token, "bearer UNEW");
  EXPECT_EQ(context->CF().UAAToken(), "bearer UNEW");
  EXPECT_EQ(context->CF().UAARefreshToken(), "UR2");
  // The empty scope is sent as a field rather than left out. at(0) throws if no request arrived,
  // where [0] would be undefined.
  EXPECT_EQ(uaa.Requests().at(0).body, "grant_type=refresh_token&refresh_token=UR1&scope=");
}

}  // namespace
}  // namespace sdk::plugin
