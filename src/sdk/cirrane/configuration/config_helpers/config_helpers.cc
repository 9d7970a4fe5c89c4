#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

#include <cstdlib>
#include <filesystem>

#include "sdk/cirrane/env.h"
#include "sdk/common/file_helpers/file_helpers.h"

namespace sdk::cirrane::configuration::config_helpers {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  if (joined.empty()) return "";
  std::string clean = std::filesystem::path(joined).lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean.empty() ? "." : clean;
}

std::string UserHomeDir() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

std::string ConfigDir() {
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
