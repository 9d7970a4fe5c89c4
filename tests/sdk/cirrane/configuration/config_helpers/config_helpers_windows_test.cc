/*
 * Checks the rules that hold on Windows alone: which variables make up the home folder, where the
 * configuration folder lies in it, and how paths are joined with backslashes. The variables are
 * replaced for the length of each case, and the configuration test works in a real temporary
 * folder because ConfigDir looks at the disk. Texts outside ASCII are written as UTF-8 bytes, the
 * encoding these functions take and return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os/file.h"
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::cirrane::configuration::config_helpers {
namespace {

// Windows' home is HOMEDRIVE followed by HOMEPATH, else USERPROFILE; HOME is not read, and the
// names are matched in any letter case, as Windows matches them.
TEST(UserHomeDirOnWindows, IsHomeDriveAndHomePathElseUserProfile) {
  // Drive and path are joined with nothing between them, so "D:" and "\Users\..." need the path's
  // own backslash. The profile is used only when the joined text is empty, which is why "D:" alone
  // still wins over it.
  const struct {
    const char* name;
    std::optional<std::string> drive, path, profile;
    std::string want;
  } cases[] = {
      {"drive and path joined directly", "D:", "\\Users\\Zo\xC3\xAB", "C:\\profile",
       "D:\\Users\\Zo\xC3\xAB"},
      {"neither: the profile", std::nullopt, std::nullopt, "C:\\profile", "C:\\profile"},
      {"both empty: the profile", "", "", "C:\\profile", "C:\\profile"},
      {"a drive alone is not empty", "D:", std::nullopt, "C:\\profile", "D:"},
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mixed spellings check that letter case is ignored. HOME is always set, so it would turn
    // up in the last case if it were read.
    const support::ScopedEnv env({{"HOMEDRIVE", c.drive},
                                  {"homepath", c.path},
                                  {"UserProfile", c.profile},
                                  {"HOME", "Z:\\home\\unix"}});
    EXPECT_EQ(UserHomeDir(), c.want);
  }
}

TEST(ConfigDirOnWindows, LiesInWindowsHome) {
  support::TempDir dir;
  // Takes the path as UTF-8, since string() would convert it to the system's narrow encoding. The
  // copy is needed because a u8string does not convert to a std::string.
  const std::u8string u8 = dir.path().u8string();
  const std::string home(u8.begin(), u8.end());
  const support::ScopedEnv env({{"NIMBREL_CONFIG_HOME", std::nullopt},
                                {"NIMBREL_HOME", std::nullopt},
                                {"CIRRANE_HOME", std::nullopt},
                                {"HOMEDRIVE", std::nullopt},
                                {"HOMEPATH", std::nullopt},
                                {"USERPROFILE", home}});
  EXPECT_EQ(ConfigDir(), home + "\\.cirrane");
  // Nothing but the disk changes between the two checks. Once .nimbrel exists, the next call
  // chooses it, so the choice is not remembered from the first call.
  ASSERT_TRUE(platform::os::MakeDirectories(home + "\\.nimbrel"));
  EXPECT_EQ(ConfigFilePath(), home + "\\.nimbrel\\config.json");
}

// A trailing backslash is dropped from an ordinary folder but kept on "C:\", because "C:" alone
// means the drive's current folder and not its root.
TEST(JoinOnWindows, UsesTheSystemsSeparatorAndKeepsARoot) {
  EXPECT_EQ(Join({"C:/a/b/../c/", "config.json"}), "C:\\a\\c\\config.json");
  EXPECT_EQ(Join({"C:\\", ".cirrane"}), "C:\\.cirrane");
  EXPECT_EQ(Join({"C:\\"}), "C:\\");
  EXPECT_EQ(Join({"Zo\xC3\xAB", "\xE6\x97\xA5\xE6\x9C\xAC\\"}),
            "Zo\xC3\xAB\\\xE6\x97\xA5\xE6\x9C\xAC");
}

}  // namespace
}  // namespace sdk::cirrane::configuration::config_helpers
