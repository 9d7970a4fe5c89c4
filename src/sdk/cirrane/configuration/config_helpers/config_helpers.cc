/*
 * Works out where the configuration folder lies and derives the file and plugin paths beneath it.
 * ConfigDir makes the choice of folder, and the remaining path functions append names to its
 * result through Join, so a change to that choice moves them together.
 */
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/file.h"
#include "sdk/cirrane/env.h"
#include "sdk/common/file_helpers/file_helpers.h"

namespace sdk::cirrane::configuration::config_helpers {

// On POSIX, {"a/", "", "b/"} is first joined to "a//b/", then normalised to "a/b/", and ends as
// "a/b".
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += platform::os::kPathSeparator;
    joined += part;
  }
  // Without this return, the empty text would reach the last line and come back as ".".
  if (joined.empty()) return "";
  // As UTF-8 on every system: Windows' narrow form of a path is its code page's.
  const std::filesystem::path normal =
      std::filesystem::path(std::u8string(joined.begin(), joined.end())).lexically_normal();
  const std::u8string text = normal.u8string();
  std::string clean(text.begin(), text.end());
  // A root ("/", "C:\") keeps its separator.
  const std::size_t root = std::max<std::size_t>(1, normal.root_path().u8string().size());
  while (clean.size() > root && clean.back() == platform::os::kPathSeparator) clean.pop_back();
  return clean.empty() ? "." : clean;
}

std::string ConfigDir() {
  // Returned without Join's cleaning, so a trailing separator survives here but not in the paths
  // built on it.
  if (std::string dir = EnvConfigHome.Get(); !dir.empty()) return dir;
  std::string home = EnvHome.Get();
  if (home.empty()) home = UserHomeDir();
  std::string current = Join({home, ".nimbrel"});
  if (common::file_helpers::FileExists(current)) return current;
  return Join({home, ".cirrane"});
}

std::string ConfigFilePath() { return Join({ConfigDir(), "config.json"}); }
std::string PluginRepoDir() { return Join({ConfigDir(), "plugins"}); }
std::string PluginDir(const std::string& plugin_name) {
  return Join({PluginRepoDir(), plugin_name});
}
std::string CFHome() { return ConfigDir(); }
std::string CFConfigDir() { return Join({CFHome(), ".cf"}); }
std::string CFConfigFilePath() { return Join({CFConfigDir(), "config.json"}); }

}  // namespace sdk::cirrane::configuration::config_helpers
