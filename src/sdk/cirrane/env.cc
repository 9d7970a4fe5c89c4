/*
 * Defines the settings' variable names and how they are read and written: a read takes the first
 * name with a value, while a write goes to every name in turn. The Env objects are built during
 * static initialisation, so initialisers of globals in other source files must not rely on them.
 */
#include "sdk/cirrane/env.h"

#include "platform/os/environment.h"

namespace sdk::cirrane {

const Env EnvTrace{"NIMBREL_TRACE", "CIRRANE_TRACE"};
const Env EnvColor{"NIMBREL_COLOR", "CIRRANE_COLOR"};
const Env EnvVersionCheck{"NIMBREL_VERSION_CHECK", "CIRRANE_VERSION_CHECK"};
const Env EnvAnalytics{"NIMBREL_ANALYTICS", "CIRRANE_ANALYTICS"};
const Env EnvHTTPTimeout{"NIMBREL_HTTP_TIMEOUT", "CIRRANE_HTTP_TIMEOUT"};
const Env EnvAPIKey{"NIMBREL_API_KEY", "CIRRANE_API_KEY"};
const Env EnvHome{"NIMBREL_HOME", "CIRRANE_HOME"};
const Env EnvConfigHome{"NIMBREL_CONFIG_HOME"};
const Env EnvCLIName{"NIMBREL_CLI", "CIRRANE_CLI"};
const Env EnvPluginNamespace{"NIMBREL_PLUGIN_NAMESPACE", "CIRRANE_PLUGIN_NAMESPACE"};

std::string Env::Get() const {
  for (const char* name : names_) {
    // With NIMBREL_TRACE set to "" and CIRRANE_TRACE to "true", the result is "true".
    if (std::string value = platform::os::GetEnvOrEmpty(name); !value.empty()) return value;
  }
  return "";
}

platform::Result<void> Env::Set(const std::string& value) const {
  for (const char* name : names_) {
    // Names set before the failing one keep the new value; nothing is rolled back.
    if (auto set = platform::os::SetEnv(name, value); !set) return set;
  }
  return {};
}

std::string VersionType::String() const {
  if (Major == 0 && Minor == 0 && Build == 0) return "";
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

}  // namespace sdk::cirrane
