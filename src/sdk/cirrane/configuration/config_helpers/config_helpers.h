// Where the host's configuration folder and files are. Every call works the path out anew from
// the environment and the file system.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace sdk::cirrane::configuration::config_helpers {

// "NIMBREL_CONFIG_HOME" as it is; else home/.nimbrel when anything exists there; else
// home/.cirrane, which the first load creates.
std::string ConfigDir();
std::string ConfigFilePath();
std::string PluginRepoDir();
std::string PluginDir(const std::string& plugin_name);
std::string CFHome();
std::string CFConfigDir();
std::string CFConfigFilePath();
// "HOME"; on Windows "HOMEDRIVE" followed by "HOMEPATH", else "USERPROFILE". May be empty, in
// which case the folders above are relative to the working folder.
std::string UserHomeDir();

// Joins the non-empty parts with the system's separator and cleans the result lexically ("" when
// all are empty).
std::string Join(std::initializer_list<std::string_view> parts);

}  // namespace sdk::cirrane::configuration::config_helpers
