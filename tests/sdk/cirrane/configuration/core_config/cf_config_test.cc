/*
 * Checks how the Cloud Foundry configuration file is loaded, repaired and written back. Each test
 * opens a repository on a temporary folder, in most cases after putting JSON there, reads or sets
 * values through CFConfig(), and compares the file's text with what is expected. Opening a
 * repository does not create the file; the first use of CFConfig() values does, so ReadCF has to
 * come after such a call.
 */
#include "sdk/cirrane/configuration/core_config/cf_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config_files.h"

namespace sdk::cirrane::configuration::core_config {
namespace {

using testing::ConfigFiles;
using testing::Replace;

// What a load writes where no file existed. It is compared byte for byte, so key order, the
// two-space indent and the lack of a final newline all count.
const char kFreshCF[] = R"({
  "ConfigVersion": 3,
  "Target": "",
  "APIVersion": "",
  "AuthorizationEndpoint": "",
  "LoggregatorEndpoint": "",
  "DopplerEndpoint": "",
  "UaaEndpoint": "",
  "RoutingAPIEndpoint": "",
  "AccessToken": "",
  "RefreshToken": "",
  "UAAOAuthClient": "cf",
  "UAAOAuthClientSecret": "",
  "SSHOAuthClient": "",
  "OrganizationFields": {
    "GUID": "",
    "Name": "",
    "QuotaDefinition": {
      "name": "",
      "memory_limit": 0,
      "instance_memory_limit": 0,
      "total_routes": 0,
      "total_services": 0,
      "non_basic_services_allowed": false,
      "app_instance_limit": 0
    }
  },
  "SpaceFields": {
    "GUID": "",
    "Name": "",
    "AllowSSH": false
  },
  "SSLDisabled": false,
  "AsyncTimeout": 0,
  "Trace": "",
  "ColorEnabled": "",
  "Locale": "",
  "PluginRepos": [
    {
      "Name": "CF-Community",
      "URL": "https://plugins.cloudfoundry.org"
    }
  ],
  "MinCLIVersion": "",
  "MinRecommendedCLIVersion": ""
})";

// Has to repeat the text in kFreshCF exactly, indentation included, because Replace searches for
// it there.
const char kNoRepos[] = R"("PluginRepos": [
    {
      "Name": "CF-Community",
      "URL": "https://plugins.cloudfoundry.org"
    }
  ])";

TEST(CFFile, LoadRules) {
  const std::string without_repo = Replace(kFreshCF, kNoRepos, "\"PluginRepos\": null");
  struct Case {
    const char* name;
    std::optional<std::string> initial;
    std::string want_file;  // "": unchanged
    std::string want_api;
    bool want_has_api;
  };
  // 4294967299 is 2^32 + 3: cut to 32 bits it would read as version 3 and the target would be
  // taken in. Likewise a total_routes of 4294967296 would shrink to 0. In the last case -1 does
  // not fit its field, so the file is rewritten with Target "t" kept, AsyncTimeout back at 0 and
  // no community repository.
  const Case cases[] = {
      {"missing file gets the community repository", std::nullopt, kFreshCF, "", false},
      {"invalid file gets the defaults without it", "{\"Target\":", without_repo, "", false},
      {"another format version is ignored and kept",
       R"({"ConfigVersion":2,"Target":"x","APIVersion":"2","AccessToken":"bearer t"})", "", "",
       false},
      {"a version beyond 32 bits is another version, not a damaged file",
       R"({"ConfigVersion":4294967299,"Target":"x","APIVersion":"2"})", "", "", false},
      {"quota limits beyond 32 bits are values",
       R"({"ConfigVersion":3,"OrganizationFields":{"QuotaDefinition":{"total_routes":4294967296,)"
       R"("total_services":-4294967296,"app_instance_limit":9223372036854775807}}})",
       "", "", false},
      {"target without API version", R"({"ConfigVersion":3,"Target":"x"})", "", "x", false},
      {"target with API version", R"({"ConfigVersion":3,"Target":"x","APIVersion":"2"})", "", "x",
       true},
      {"negative unsigned number", R"({"ConfigVersion":3,"AsyncTimeout":-1,"Target":"t"})",
       Replace(without_repo, "\"Target\": \"\"", "\"Target\": \"t\""), "t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFiles files;
    if (c.initial) files.WriteCF(*c.initial);
    auto repo = files.Open();
    EXPECT_EQ(repo->CFConfig().APIEndpoint(), c.want_api);
    EXPECT_EQ(repo->CFConfig().HasAPIEndpoint(), c.want_has_api);
    // The dereference is sound because the one case without an initial file names its want_file.
    EXPECT_EQ(files.ReadCF(), c.want_file.empty() ? *c.initial : c.want_file);
    EXPECT_FALSE(std::filesystem::exists(files.host())) << "the host file is not touched";
  }
}

TEST(CFFile, AnotherVersionBecomesAnEmptyRecordAtTheNextWrite) {
  ConfigFiles files;
  files.WriteCF(R"({"ConfigVersion":2,"Target":"x","UAAOAuthClient":"mine"})");
  auto repo = files.Open();
  repo->CFConfig().SetSpace({.GUID = "s", .Name = "n", .AllowSSH = true});
  std::string want = Replace(kFreshCF, kNoRepos, "\"PluginRepos\": null");
  // Neither "mine" from the ignored file nor the default "cf" survives: the record behind another
  // version is blank, and the setter writes it out whole as version 3.
  want = Replace(want, "\"UAAOAuthClient\": \"cf\"", "\"UAAOAuthClient\": \"\"");
  want = Replace(want, R"("GUID": "",
    "Name": "",
    "AllowSSH": false)",
                 R"("GUID": "s",
    "Name": "n",
    "AllowSSH": true)");
  EXPECT_EQ(files.ReadCF(), want);
}

// The quota in kFreshCF has no "guid" key at all; once set, it is written ahead of "name".
TEST(CFFile, QuotaWritesItsGuidOnlyWhenSet) {
  ConfigFiles files;
  auto repo = files.Open();
  models::OrganizationFields org{.GUID = "o", .Name = "org"};
  org.QuotaDefinition.GUID = "q";
  org.QuotaDefinition.MemoryLimit = 10240;
  repo->CFConfig().SetOrganization(org);
  EXPECT_NE(files.ReadCF().find(R"("QuotaDefinition": {
      "guid": "q",
      "name": "",
      "memory_limit": 10240,)"),
            std::string::npos);
  EXPECT_TRUE(repo->CFConfig().HasTargetedOrganization());
  EXPECT_FALSE(repo->CFConfig().HasTargetedSpace());
}

// Unlike SetSpace above, which writes the whole record, the token setter edits the JSON found on
// disk. The unknown "Zzz" stays, no default keys are added, and the keys come out in ascending
// order.
TEST(CFFile, TokenWriteKeepsOtherKeys) {
  ConfigFiles files;
  files.WriteCF(R"({"ConfigVersion":3,"Zzz":[1],"AccessToken":"old"})");
  auto repo = files.Open();
  repo->CFConfig().SetUAAToken("bearer new");
  EXPECT_EQ(files.ReadCF(), R"({
  "AccessToken": "bearer new",
  "ConfigVersion": 3,
  "Zzz": [
    1
  ]
})");
}

}  // namespace
}  // namespace sdk::cirrane::configuration::core_config
