#include "sdk/plugin/plugin_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "sdk/cirrane/configuration/core_config/repository.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::plugin {
namespace {

namespace core_config = cirrane::configuration::core_config;
namespace fs = std::filesystem;

struct Files {
  support::TempDir dir;
  std::unique_ptr<PluginContext> Context(const std::string& host, const std::string& cf = "") {
    support::WriteFile(dir.path() / "config.json", host);
    if (!cf.empty()) support::WriteFile(dir.path() / ".cf" / "config.json", cf);
    return createPluginContext(
        (dir.path() / "plugins" / "p").string(),
        core_config::NewCoreConfigFromPath((dir.path() / ".cf" / "config.json").string(),
                                           (dir.path() / "config.json").string(), nullptr));
  }
};

TEST(CompareVersion, PartsAreDecimalOrZero) {
  struct Case {
    const char* left;
    const char* right;
    int want;
  };
  const Case cases[] = {
      {"0.1.1.0", "0.1.1", 0}, {"0.1", "0.1.1", -1}, {"0.1.x", "0.1.0", 0},
      {"0.10.0", "0.9.9", 1},  {"", "0.1.1", -1},    {"0.2.0", "0.1.1", 1},
      {"+1", "1", 0},          {"-1", "0", -1},      {"99999999999999999999", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
    EXPECT_EQ(compareVersion(c.left, c.right), c.want);
  }
}

TEST(PluginContext, APIEndpointFollowsTheWritingSDK) {
  struct Case {
    const char* name;
    std::string host;
    std::string want;
  };
  const std::string cf = R"({"ConfigVersion":3,"Target":"https://cf.example","APIVersion":"2"})";
  const Case cases[] = {
      {"written by 0.2.0", R"({"SDKVersion":"0.2.0","APIEndpoint":"https://host.example"})",
       "https://host.example"},
      {"written by 0.1.0", R"({"SDKVersion":"0.1.0","APIEndpoint":"https://host.example"})",
       "https://cf.example"},
      {"no version", R"({"APIEndpoint":"https://host.example"})", "https://cf.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files;
    auto context = files.Context(c.host, cf);
    EXPECT_EQ(context->APIEndpoint(), c.want);
    EXPECT_TRUE(context->HasAPIEndpoint());
  }
}

TEST(PluginContext, EnvironmentSettings) {
  support::ScopedEnv vars({{"NIMBREL_TRACE", ""},
                           {"CIRRANE_TRACE", "true"},
                           {"NIMBREL_COLOR", std::nullopt},
                           {"CIRRANE_COLOR", std::nullopt},
                           {"NIMBREL_CLI", std::nullopt},
                           {"CIRRANE_CLI", std::nullopt},
                           {"NIMBREL_PLUGIN_NAMESPACE", "vx-ng"}});
  Files files;
  auto context = files.Context(
      R"({"Trace":"false","ColorEnabled":"true","CheckCLIVersionDisabled":false,"HTTPTimeout":30,)"
      R"("Locale":"fr_FR","Region":"eu-de","ResourceGroup":{"GUID":"g","Name":"n"}})");
  EXPECT_EQ(context->Trace(), "true");
  EXPECT_EQ(context->ColorEnabled(), "true");
  EXPECT_EQ(context->CLIName(), "");
  EXPECT_EQ(context->CommandNamespace(), "vx-ng");
  EXPECT_EQ(context->HTTPTimeout(), 30);
  EXPECT_EQ(context->Locale(), "fr_FR");
  EXPECT_TRUE(context->VersionCheckEnabled());
  EXPECT_TRUE(context->HasTargetedRegion());
  EXPECT_TRUE(context->HasTargetedResourceGroup());
  EXPECT_FALSE(context->IsLoggedIn());
  EXPECT_EQ(context->PluginDirectory(), (files.dir.path() / "plugins" / "p").string());
  EXPECT_FALSE(fs::exists(files.dir.path() / "plugins")) << "the store is not loaded";
}

TEST(PluginContext, RefreshNeedsAnEndpointAndKeepsTokensOnFailure) {
  const std::string host =
      R"({"IAMToken":"Bearer old","IAMRefreshToken":"R1","IAMEndpoint":"https://iam.example"})";
  {
    support::ScopedEnv vars({{"IAM_ENDPOINT", std::nullopt}});
    Files files;
    auto context = files.Context(R"({"IAMToken":"Bearer old"})");
    auto refreshed = context->RefreshIAMToken();
    ASSERT_FALSE(refreshed);
    EXPECT_EQ(refreshed.error().message, "IAM endpoint is not set");
  }
  {
    support::ScopedEnv vars({{"IAM_ENDPOINT", "http://127.0.0.1:1"}});
    Files files;
    auto context = files.Context(host);
    EXPECT_FALSE(context->RefreshIAMToken());
    EXPECT_EQ(context->IAMEndpoint(), "https://iam.example");
    EXPECT_EQ(context->IAMToken(), "Bearer old");
    EXPECT_EQ(support::ReadFile(files.dir.path() / "config.json"), host);
  }
}

TEST(PluginContext, CloudFoundryView) {
  Files files;
  auto context = files.Context(
      "{}", R"({"ConfigVersion":3,"Target":"t","UaaEndpoint":"u","AccessToken":"bearer x"})");
  EXPECT_EQ(context->CF().APIEndpoint(), "t");
  EXPECT_EQ(context->CF().UAAEndpoint(), "u");
  EXPECT_TRUE(context->CF().IsLoggedIn());
  EXPECT_TRUE(context->IsLoggedIn());
  auto refreshed = context->CF().RefreshUAAToken();
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error().message, "CloudFoundry API endpoint is not set");
}

}  // namespace
}  // namespace sdk::plugin
