#include "platform/os/environment.h"
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

namespace sdk::cirrane::configuration::config_helpers {

// Windows' own home; HOME, which some shells pass in, is theirs.
std::string UserHomeDir() {
  std::string home =
      platform::os::GetEnvOrEmpty("HOMEDRIVE") + platform::os::GetEnvOrEmpty("HOMEPATH");
  if (home.empty()) home = platform::os::GetEnvOrEmpty("USERPROFILE");
  return home;
}

}  // namespace sdk::cirrane::configuration::config_helpers
