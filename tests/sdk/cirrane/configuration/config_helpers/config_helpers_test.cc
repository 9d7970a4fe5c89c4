#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::cirrane::configuration::config_helpers {
namespace {

namespace fs = std::filesystem;

TEST(ConfigDir, ChoosesTheFolder) {
  support::ScopedEnv saved({{"NIMBREL_CONFIG_HOME", std::nullopt},
                            {"NIMBREL_HOME", std::nullopt},
                            {"CIRRANE_HOME", std::nullopt},
                            {"HOME", std::nullopt}});
  support::TempDir dir;
  const std::string home = dir.path().string();
  struct Case {
    const char* name;
    std::string config_home, nimbrel_home, cirrane_home, user_home;
    const char* existing;  // made under the home folder before the call
    bool existing_is_file;
    std::string want;
  };
  const Case cases[] = {
      {"config home used unchanged even when missing", home + "/x//y/", "", "", home, nullptr,
       false, home + "/x//y/"},
      {"neither folder exists", "", home, "", "", nullptr, false, home + "/.cirrane"},
      {"current name preferred", "", home, "", "", ".nimbrel", false, home + "/.nimbrel"},
      {"a plain file counts", "", "", home, "", ".nimbrel", true, home + "/.nimbrel"},
      {"older name", "", "", "", home, ".cirrane", false, home + "/.cirrane"},
      {"no home at all", "", "", "", "", nullptr, false, ".cirrane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / ".nimbrel");
    fs::create_directories(dir.path() / ".cirrane");
    if (c.existing && c.existing_is_file) support::WriteFile(dir.path() / c.existing, "");
    if (c.existing && !c.existing_is_file) fs::create_directories(dir.path() / c.existing);
    if (!c.existing) fs::remove_all(dir.path() / ".cirrane");
    auto put = [](const char* name, const std::string& value) {
      support::ScopedEnv::Put(name, value.empty() ? std::nullopt : std::optional(value));
    };
    put("NIMBREL_CONFIG_HOME", c.config_home);
    put("NIMBREL_HOME", c.nimbrel_home);
    put("CIRRANE_HOME", c.cirrane_home);
    put("HOME", c.user_home);
    EXPECT_EQ(ConfigDir(), c.want);
  }
  support::ScopedEnv::Put("NIMBREL_CONFIG_HOME", home + "/c/");
  EXPECT_EQ(ConfigFilePath(), home + "/c/config.json");
  EXPECT_EQ(PluginDir("velmora-ng"), home + "/c/plugins/velmora-ng");
  EXPECT_EQ(CFConfigFilePath(), home + "/c/.cf/config.json");
}

TEST(Join, DropsEmptyPartsAndCleans) {
  EXPECT_EQ(Join({"", ".cirrane"}), ".cirrane");
  EXPECT_EQ(Join({"/a/b/../c/", "config.json"}), "/a/c/config.json");
  EXPECT_EQ(Join({"", ""}), "");
  EXPECT_EQ(Join({"./x", "."}), "x");
}

}  // namespace
}  // namespace sdk::cirrane::configuration::config_helpers
