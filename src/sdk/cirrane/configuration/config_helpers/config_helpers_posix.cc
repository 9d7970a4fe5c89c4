/*
 * On POSIX systems the home folder comes from HOME alone, with no second source.
 */
#include "platform/os/environment.h"
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

namespace sdk::cirrane::configuration::config_helpers {

std::string UserHomeDir() { return platform::os::GetEnvOrEmpty("HOME"); }

}  // namespace sdk::cirrane::configuration::config_helpers
