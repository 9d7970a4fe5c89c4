/*
 * Checks how the configuration folder is chosen and how the paths of the files in it are built
 * from it. The choice depends on environment variables and on what exists on disk, so the main
 * test sets both afresh for each row of a table before it calls ConfigDir. The paths of the
 * configuration file, the plugin folder and the .cf file are then checked against one fixed
 * folder. Expected paths are written with '/' and converted where the system uses another
 * separator.
 */
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/os/file.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::cirrane::configuration::config_helpers {
namespace {

namespace fs = std::filesystem;

// The variable of the user's home folder, with HOMEDRIVE and HOMEPATH unset on Windows.
#ifdef _WIN32
constexpr const char* kUserHome = "USERPROFILE";
#else
constexpr const char* kUserHome = "HOME";
#endif

// `path` with the system's separator in place of each '/'.
std::string Native(std::string path) {
  // Where the separator is already '/', the text comes back unchanged, so the same expectations
  // serve each system.
  for (char& c : path) c = c == '/' ? platform::os::kPathSeparator : c;
  return path;
}

TEST(ConfigDir, ChoosesTheFolder) {
  // Names each variable that the cases set below, so that all start unset and nothing from the
  // surrounding environment decides a case.
  support::ScopedEnv saved({{"NIMBREL_CONFIG_HOME", std::nullopt},
                            {"NIMBREL_HOME", std::nullopt},
                            {"CIRRANE_HOME", std::nullopt},
                            {"HOMEDRIVE", std::nullopt},
                            {"HOMEPATH", std::nullopt},
                            {kUserHome, std::nullopt}});
  support::TempDir dir;
  const std::string home = dir.path().string();
  struct Case {
    const char* name;
    std::string config_home, nimbrel_home, cirrane_home, user_home;
    const char* existing;  // made under the home folder before the call
    bool existing_is_file;
    std::string want;
  };
  // NIMBREL_CONFIG_HOME is used as it stands, even with a double slash and a folder that does not
  // exist. Otherwise .nimbrel under the home is chosen if something of that name exists, even a
  // plain file, and .cirrane if not. With no home at all the result is the relative ".cirrane".
  const Case cases[] = {
      {"config home used unchanged even when missing", home + "/x//y/", "", "", home, nullptr,
       false, home + "/x//y/"},
      {"neither folder exists", "", home, "", "", nullptr, false, home + Native("/.cirrane")},
      {"current name preferred", "", home, "", "", ".nimbrel", false, home + Native("/.nimbrel")},
      {"a plain file counts", "", "", home, "", ".nimbrel", true, home + Native("/.nimbrel")},
      {"older name", "", "", "", home, ".cirrane", false, home + Native("/.cirrane")},
      {"no home at all", "", "", "", "", nullptr, false, ".cirrane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters. What an earlier case made is removed first, and .cirrane is made before
    // the case's own entry. The cases with .nimbrel therefore have both names on disk, which shows
    // that .nimbrel is preferred and not merely found.
    fs::remove_all(dir.path() / ".nimbrel");
    fs::create_directories(dir.path() / ".cirrane");
    if (c.existing && c.existing_is_file) support::WriteFile(dir.path() / c.existing, "");
    if (c.existing && !c.existing_is_file) fs::create_directories(dir.path() / c.existing);
    if (!c.existing) fs::remove_all(dir.path() / ".cirrane");
    auto put = [](const char* name, const std::string& value) {
      // An empty text in the table stands for an unset variable.
      support::ScopedEnv::Put(name, value.empty() ? std::nullopt : std::optional(value));
    };
    put("NIMBREL_CONFIG_HOME", c.config_home);
    put("NIMBREL_HOME", c.nimbrel_home);
    put("CIRRANE_HOME", c.cirrane_home);
    put(kUserHome, c.user_home);
    EXPECT_EQ(ConfigDir(), c.want);
  }
  // ConfigDir would return this folder with its trailing slash, but the paths built from it are
  // cleaned, so no double separator appears.
  support::ScopedEnv::Put("NIMBREL_CONFIG_HOME", home + "/c/");
  EXPECT_EQ(ConfigFilePath(), home + Native("/c/config.json"));
  EXPECT_EQ(PluginDir("velmora-ng"), home + Native("/c/plugins/velmora-ng"));
  EXPECT_EQ(CFConfigFilePath(), home + Native("/c/.cf/config.json"));
}

// Parts that are all empty give the empty text, not ".". A ".." removes the folder before it:
// "/a/b/../c/" becomes "/a/c".
TEST(Join, DropsEmptyPartsAndCleans) {
  EXPECT_EQ(Join({"", ".cirrane"}), ".cirrane");
  EXPECT_EQ(Join({"/a/b/../c/", "config.json"}), Native("/a/c/config.json"));
  EXPECT_EQ(Join({"", ""}), "");
  EXPECT_EQ(Join({"./x", "."}), "x");
}

}  // namespace
}  // namespace sdk::cirrane::configuration::config_helpers
