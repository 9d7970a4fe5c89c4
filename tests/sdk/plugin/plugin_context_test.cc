/*
 * Checks what a plugin context reports and where each answer comes from: the environment, the host
 * config file or the .cf file. Files writes those files into a temporary directory and builds a
 * context over them. Most tests then compare getters with expected texts, and the last two also
 * try token refreshes that have to fail. Variables are fixed before a context is made and stay so
 * while it is read, so the outcome doesn't depend on the machine.
 */
#include "sdk/plugin/plugin_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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
  // An empty cf means that no .cf file is written at all, which differs from writing an empty
  // object.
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
  // Parts are compared as numbers, so 0.10.0 is above 0.9.9. A missing part counts as 0, as does
  // one that is not a plain decimal or is too large: "x", "1 " with its space and the twenty nines
  // all become 0. One sign is accepted, two are not, so "+1" equals "1" while "+-1" equals "0".
  const Case cases[] = {
      {"0.1.1.0", "0.1.1", 0}, {"0.1", "0.1.1", -1}, {"0.1.x", "0.1.0", 0},
      {"0.10.0", "0.9.9", 1},  {"", "0.1.1", -1},    {"0.2.0", "0.1.1", 1},
      {"+1", "1", 0},          {"-1", "0", -1},      {"99999999999999999999", "0", 0},
      {"+-1", "0", 0},         {"1 ", "1", -1},      {"", "", 0},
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
  // Both files name an endpoint, and the SDKVersion of the host file decides between them. At
  // 0.2.0 the host file's own value is used; at 0.1.0, or without a version, the Target of the .cf
  // file is.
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
    // Holds in each case, as one of the two files supplies an endpoint.
    EXPECT_TRUE(context->HasAPIEndpoint());
  }
}

TEST(PluginContext, EnvironmentSettings) {
  // NIMBREL_TRACE is set but empty, which counts as not set. The search goes on to CIRRANE_TRACE,
  // whose "true" then beats the "false" of the file.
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
  // Neither colour variable is set, so the value comes from the file.
  EXPECT_EQ(context->ColorEnabled(), "true");
  // The CLI name has no such fallback and stays empty.
  EXPECT_EQ(context->CLIName(), "");
  EXPECT_EQ(context->CommandNamespace(), "vx-ng");
  EXPECT_EQ(context->HTTPTimeout(), 30);
  EXPECT_EQ(context->Locale(), "fr_FR");
  // The file stores the opposite sense: CheckCLIVersionDisabled false means that the check is on.
  EXPECT_TRUE(context->VersionCheckEnabled());
  // A region name is enough; the file has no RegionID.
  EXPECT_TRUE(context->HasTargetedRegion());
  EXPECT_TRUE(context->HasTargetedResourceGroup());
  // The file holds settings but no token, and the context has no .cf file to take one from.
  EXPECT_FALSE(context->IsLoggedIn());
  EXPECT_EQ(context->PluginDirectory(), (files.dir.path() / "plugins" / "p").string());
  // Asking for the plugin's directory returns a path without creating it.
  EXPECT_FALSE(fs::exists(files.dir.path() / "plugins")) << "the store is not loaded";
}

// Which setting comes from where: the environment only, the environment first, or the file only.
TEST(PluginContext, EachSettingFromItsSource) {
  using Get = std::function<std::string(const PluginContext&)>;
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  const Get cli = [](const PluginContext& c) { return c.CLIName(); };
  const Get ns = [](const PluginContext& c) { return c.CommandNamespace(); };
  const Get color = [](const PluginContext& c) { return c.ColorEnabled(); };
  const Get trace = [](const PluginContext& c) { return c.Trace(); };
  const Get timeout = [](const PluginContext& c) { return std::to_string(c.HTTPTimeout()); };
  // flag is captured by reference, which holds because it lives in the same function as the table
  // that uses this lambda.
  const Get version_check = [&](const PluginContext& c) { return flag(c.VersionCheckEnabled()); };
  const Get account = [](const PluginContext& c) {
    const auto a = c.CurrentAccount();
    return a.GUID + "/" + a.Name + "/" + a.Owner;
  };
  // A flag that is off leaves its place between the slashes empty, so a wrong or shifted member
  // still shows in the joined text.
  const Get group = [](const PluginContext& c) {
    const auto g = c.CurrentResourceGroup();
    return g.GUID + "/" + g.Name + "/" + g.State + "/" + (g.Default ? "default" : "") + "/" +
           g.QuotaID;
  };
  // The file's RegionID is read as TarnID and its Region as Name, hence "r1/us-south" in the
  // table.
  const Get region = [](const PluginContext& c) {
    return c.CurrentRegion().TarnID + "/" + c.CurrentRegion().Name;
  };
  const std::string complete =
      R"({"Trace":"/tmp/t.log","ColorEnabled":"true","HTTPTimeout":45,)"
      R"("CheckCLIVersionDisabled":true,"Account":{"GUID":"a1","Name":"Ann","Owner":"o"},)"
      R"("ResourceGroup":{"GUID":"g1","Name":"dev","State":"ACTIVE","Default":true,"QuotaID":"q"},)"
      R"("Region":"us-south","RegionID":"r1","CloudType":"public"})";
  struct Case {
    const char* name;
    // Names just the variables that a case sets; the loop below unsets the others.
    std::map<std::string, std::optional<std::string>> env;
    std::string host;
    Get get;
    std::string want;
  };
  // Pairs of cases give the same getter different sources. The time limit stays 45 although
  // NIMBREL_HTTP_TIMEOUT says 5, and the version check follows the file in both directions. With
  // nothing set, the three empty account members leave just "//".
  const Case cases[] = {
      {"CLI name only from the environment", {}, complete, cli, ""},
      {"CLI name from the older variable",
       {{"NIMBREL_CLI", ""}, {"CIRRANE_CLI", "cq"}},
       complete,
       cli,
       "cq"},
      {"namespace only from the environment", {}, complete, ns, ""},
      {"namespace from the older variable",
       {{"CIRRANE_PLUGIN_NAMESPACE", "vx-ng"}},
       complete,
       ns,
       "vx-ng"},
      {"colour from the environment first", {{"NIMBREL_COLOR", "false"}}, complete, color, "false"},
      {"colour from the file", {}, complete, color, "true"},
      {"trace from the environment first", {{"CIRRANE_TRACE", "true"}}, complete, trace, "true"},
      {"trace from the file", {}, complete, trace, "/tmp/t.log"},
      {"timeout from the file, not the environment",
       {{"NIMBREL_HTTP_TIMEOUT", "5"}},
       complete,
       timeout,
       "45"},
      {"version check off in the file, whatever the environment",
       {{"NIMBREL_VERSION_CHECK", "true"}},
       complete,
       version_check,
       "false"},
      {"version check on when the file does not say",
       {{"NIMBREL_VERSION_CHECK", "false"}},
       "{}",
       version_check,
       "true"},
      {"account", {}, complete, account, "a1/Ann/o"},
      {"resource group", {}, complete, group, "g1/dev/ACTIVE/default/q"},
      {"region", {}, complete, region, "r1/us-south"},
      {"nothing set", {}, "{}", account, "//"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::optional<std::string>> env;
    // Starts with all twelve variables unset, so that a value from the surrounding shell can't
    // decide a case. A new variable read by a tested getter belongs in this list.
    for (const char* name :
         {"NIMBREL_CLI", "CIRRANE_CLI", "NIMBREL_PLUGIN_NAMESPACE", "CIRRANE_PLUGIN_NAMESPACE",
          "NIMBREL_COLOR", "CIRRANE_COLOR", "NIMBREL_TRACE", "CIRRANE_TRACE",
          "NIMBREL_HTTP_TIMEOUT", "CIRRANE_HTTP_TIMEOUT", "NIMBREL_VERSION_CHECK",
          "CIRRANE_VERSION_CHECK"}) {
      env[name] = std::nullopt;
    }
    // Has to come after the loop above, which would otherwise wipe the values of the case.
    for (const auto& [name, value] : c.env) env[name] = value;
    // Declared before the context, and so still in force when the getter runs.
    support::ScopedEnv vars(env);
    Files files;
    auto context = files.Context(c.host);
    EXPECT_EQ(c.get(*context), c.want);
  }
}

TEST(PluginContext, RefreshNeedsAnEndpointAndKeepsTokensOnFailure) {
  const std::string host =
      R"({"IAMToken":"Bearer old","IAMRefreshToken":"R1","IAMEndpoint":"https://iam.example"})";
  {
    support::ScopedEnv vars({{"IAM_ENDPOINT", std::nullopt}});
    Files files;
    // Neither the variable nor the file gives an endpoint here, so the refresh fails before there
    // is an address to contact.
    auto context = files.Context(R"({"IAMToken":"Bearer old"})");
    auto refreshed = context->RefreshIAMToken();
    ASSERT_FALSE(refreshed);
    EXPECT_EQ(refreshed.error().message, "IAM endpoint is not set");
  }
  {
    // A port on this computer where no service is expected, so the connection fails without
    // leaving the machine. The variable takes the place of the file's endpoint for the request.
    support::ScopedEnv vars({{"IAM_ENDPOINT", "http://127.0.0.1:1"}});
    Files files;
    auto context = files.Context(host);
    EXPECT_FALSE(context->RefreshIAMToken());
    EXPECT_EQ(context->IAMEndpoint(), "https://iam.example");
    // A failed refresh changes neither the token in memory nor a byte of the file.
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
  // The .cf access token alone makes the whole context count as logged in, although the host file
  // is empty.
  EXPECT_TRUE(context->IsLoggedIn());
  // Target and UaaEndpoint don't stand in for the address that the refresh uses, so it stops with
  // an error.
  auto refreshed = context->CF().RefreshUAAToken();
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error().message, "CloudFoundry API endpoint is not set");
}

}  // namespace
}  // namespace sdk::plugin
