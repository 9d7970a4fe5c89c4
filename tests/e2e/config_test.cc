// The host's configuration files as the plug-in finds, repairs and leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/windows_program.h"
#include "support/fixtures.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

using support::FreshHostFile;
using support::Replace;

TEST(ConfigFiles, FreshHomeGetsThePrivateDefaultFile) {
  support::TempHome home;
  auto r = home.Run({"SendMetadata"});
  EXPECT_EQ(r.exit_code, 0);
  const fs::path folder = home.path() / ".cirrane";
  EXPECT_EQ(support::ReadFile(folder / "config.json"), FreshHostFile());
  if (!e2e::WindowsProgram()) {  // Windows keeps no modes; FileOnWindows holds its access lists
    EXPECT_EQ(support::Mode(folder / "config.json"), 0600u);
    EXPECT_EQ(support::Mode(folder), 0700u);
  }
  EXPECT_FALSE(fs::exists(folder / ".cf"));
  EXPECT_FALSE(fs::exists(folder / "plugins"));
}

TEST(ConfigFiles, FolderChoice) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // made under the home folder first
    std::vector<std::string> files;
    std::map<std::string, std::string> env;  // values relative to the home folder
    std::string want;                        // the host file made, relative to the home folder
    std::string not_made;
  };
  const Case cases[] = {
      {"current name preferred",
       {".nimbrel", ".cirrane"},
       {},
       {},
       ".nimbrel/config.json",
       ".cirrane/config.json"},
      {"a plain file named .nimbrel still wins", {}, {".nimbrel"}, {}, "", ".cirrane/config.json"},
      {"older home variable",
       {},
       {},
       {{"NIMBREL_HOME", ""}, {"CIRRANE_HOME", "h"}},
       "h/.cirrane/config.json",
       ".cirrane/config.json"},
      {"configuration folder made with its parents",
       {},
       {},
       {{"NIMBREL_CONFIG_HOME", "new/deeper"}},
       "new/deeper/config.json",
       ".cirrane/config.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    for (const auto& f : c.folders) fs::create_directories(home.path() / f);
    for (const auto& f : c.files) support::WriteFile(home.path() / f, "");
    for (const auto& [name, value] : c.env) {
      home.env[name] = value.empty() ? "" : (home.path() / value).string();
    }
    auto r = home.Run({"SendMetadata"});
    EXPECT_EQ(r.exit_code, 0);
    if (!c.want.empty()) {
      EXPECT_EQ(support::ReadFile(home.path() / c.want), FreshHostFile());
    }
    EXPECT_FALSE(fs::exists(home.path() / c.not_made));
  }
}

TEST(ConfigFiles, ReadingRepairsOnlyWhatCannotBeRead) {
  const std::string fresh = FreshHostFile();
  const std::string valid =
      "{\"Region\":\"us-south\", \"Locale\":\"en_US\",\n\"Zzz\":[1.5e300, 12345678901234567890]}";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string initial;
    std::optional<std::string> want;  // nullopt: byte-identical
  };
  const Case cases[] = {
      {"damaged file", {"SendMetadata"}, "{\"Region\":", fresh},
      {"not an object", {}, "[]", fresh},
      {"type mismatch keeps the other values",
       {"SendMetadata"},
       R"({"HTTPTimeout":"30","Region":"r1","Extra":1,"SDKVersion":"0.1.0"})",
       Replace(Replace(fresh, "\"Region\": \"\"", "\"Region\": \"r1\""), "\"SDKVersion\": \"\"",
               "\"SDKVersion\": \"0.1.0\"")},
      {"valid file in metadata mode", {"SendMetadata"}, valid, std::nullopt},
      {"valid file in command mode", {}, valid, std::nullopt},
      {"null", {}, "null", std::nullopt},
      {"numbers beyond a double beside a login",
       {},
       "{\"IAMToken\": \"Bearer abc\", \"IAMRefreshToken\": \"r1\",\n"
       "\"Zzz\": {\"far\": 1e400, \"big\": [123456789012345678901234567890, -1e400]}}",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    const fs::path file = home.path() / "cfg" / "config.json";
    home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(home.path() / "cfg");
    support::WriteFile(file, c.initial);
    auto r = home.Run(c.args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(support::ReadFile(file), c.want.value_or(c.initial));
  }
}

TEST(ConfigFiles, UnwritableFileStopsCommandsButNotMetadata) {
  support::TempHome home;
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(home.path() / "cfg");
  fs::create_directories(home.path() / "cfg" / "config.json");

  auto command = home.Run({"regions"});
  EXPECT_EQ(command.exit_code, 2);
  EXPECT_EQ(command.out, "");
  EXPECT_EQ(command.err, "configuration error: open " +
                             support::ProgramPath(home.path() / "cfg" / "config.json") +
                             ": is a directory\n");

  auto metadata = home.Run({"SendMetadata"});
  EXPECT_EQ(metadata.exit_code, 0);
  EXPECT_EQ(metadata.err, "");
  EXPECT_TRUE(metadata.out.starts_with("{\"Name\":\"velmora-ng\""));
}

}  // namespace
