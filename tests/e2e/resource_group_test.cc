// A command that names its resource group: the built binary looks the group up at the loopback
// resource manager and creates the resource in it through the loopback API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "platform/http/http.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"

namespace {

// A logged-in account "acc1" whose API and resource manager are the two loopback servers.
class LoggedIn : public support::TempHome {
 public:
  LoggedIn(const support::FakeServer& api, const support::FakeServer& rm) {
    env["NIMBREL_CLI"] = "nimbrel";
    env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(path() / "cfg");
    env["NIMBREL_VX_NG_API_ENDPOINT"] = api.URL();
    env["RESOURCE_MANAGER_ENDPOINT"] = rm.URL();
    support::WriteFile(path() / "cfg" / "config.json",
                       R"({"IAMToken":"Bearer t","CloudType":"public","Region":"us-south",)"
                       R"("Account":{"GUID":"acc1","Name":"A","Owner":"o"}})");
  }
};

TEST(ResourceGroup, KeyCreateTakesTheIDOfTheGroupItNames) {
  support::FakeServer rm, api;
  rm.On("GET", "/v1/resource_groups")
      .Reply(200,
             R"({"next_url":"","resources":[{"id":"g7","name":"dev"},{"id":"g8","name":"Dev"}]})");
  api.On("POST", "/v1/keys")
      .Reply(201, R"({"id":"k1","name":"k","resource_group":{"id":"g7"},"type":"rsa"})");

  LoggedIn home(api, rm);
  const auto r = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const auto looked_up = rm.Requests();
  ASSERT_EQ(looked_up.size(), 1u);
  EXPECT_EQ(looked_up[0].target, "/v1/resource_groups?account_id=acc1");
  EXPECT_EQ(looked_up[0].Header("Authorization"), "Bearer t");
  const auto created = api.Requests();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_NE(created[0].body.find(R"("resource_group":{"id":"g7"})"), std::string::npos)
      << created[0].body;
}

// The resource manager's answer is shown as data too: its control characters are written out.
TEST(ResourceGroup, ALookupThatFailsShowsTheAnswerWithItsControlCharactersWrittenOut) {
  support::FakeServer rm, api;
  rm.On("GET", "/v1/resource_groups").Reply(500, R"({"message":"down\u001b[31m"})");

  LoggedIn home(api, rm);
  const auto r = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_EQ(r.out,
            "FAILED\nError response from server. Status code: 500; description: 500 "
            "down\\x1b[31m.\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(api.Requests().empty());
}

// A resource manager that hands back a page the lookup has read already would keep it reading
// for ever: the lookup ends at once, before the page is asked for again.
TEST(ResourceGroup, ALookupEndsWhenTheNextPageComesBack) {
  support::FakeServer rm, api;
  rm.On("GET", "/v1/resource_groups")
      .Reply(200, R"({"next_url":"/v1/resource_groups?account_id=acc1",)"
                  R"("resources":[{"id":"g0","name":"other"}]})");

  LoggedIn home(api, rm);
  const auto r = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_EQ(r.out,
            "FAILED\nThe server gave the same page token twice; the list cannot be completed.\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(rm.Requests().size(), 1u);
  EXPECT_TRUE(api.Requests().empty());
}

// The pages of one lookup share the limit of one answer's body.
TEST(ResourceGroup, ALookupsPagesShareTheLimitOfOneAnswer) {
  support::FakeServer rm, api;
  rm.On("GET", "/v1/resource_groups").Handle([&](const support::RecordedRequest& r) {
    if (r.query().find("start=p2") != std::string::npos) {
      return support::Answer{
          .header = {{"Content-Length", std::to_string(platform::http::kMaxBody - 10)}},
          .body = "{"};
    }
    return support::Answer{.body = R"({"next_url":"/v1/resource_groups?account_id=acc1&start=p2",)"
                                   R"("resources":[{"id":"g0","name":"other"}]})"};
  });
  LoggedIn home(api, rm);
  const auto r = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_NE(r.out.find("the answers' bodies together are larger than the limit of 512 MiB"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(rm.Requests().size(), 2u);
  EXPECT_TRUE(api.Requests().empty());
}

// A build without the IAM client secret cannot refresh a token: both clients that meet a 401 say
// why in one sentence, and nothing reaches the token service.
TEST(ResourceGroup, ABuildWithoutTheClientSecretSaysSoWhenATokenExpires) {
  if (support::kBinaryHasIAMClientSecret) GTEST_SKIP() << "the binary has a client secret";
  const std::string want =
      "FAILED\n\nAuthentication failed. Unable to refresh auth token: This build has no IAM "
      "client secret: the plug-in must be built with VELMORA_IAM_CLIENT_SECRET set. Try again "
      "later.\n\n\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"resource manager", {"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"}},
      {"VPC API", {"keys"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer rm, api, iam;
    rm.On("GET", "/v1/resource_groups").Reply(401, "");
    api.On("GET", "/v1/keys").Reply(401, "");
    LoggedIn home(api, rm);
    home.env["IAM_ENDPOINT"] = iam.URL();
    support::WriteFile(
        home.path() / "cfg" / "config.json",
        e2e::ExpiredHostFile("us-south", R"(,"IAMEndpoint":")" + iam.URL() + R"(")"));
    const auto r = home.Run(c.args);
    EXPECT_EQ(r.out.substr(r.out.find("FAILED")), want);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(iam.Requests().empty());
  }
}

}  // namespace
