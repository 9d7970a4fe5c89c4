// The environment variables shared by the host CLI and its plug-ins, and the SDK's version.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace sdk::cirrane {

// An ordered list of variable names for one setting: the current name first, then older ones.
class Env {
 public:
  Env(std::initializer_list<const char*> names) : names_(names) {}

  // The value of the first name whose value is not empty; an empty value counts as unset.
  std::string Get() const;
  // Sets every name to `value`, stopping at the first that cannot be set.
  platform::Result<void> Set(const std::string& value) const;

 private:
  std::vector<const char*> names_;
};

extern const Env EnvTrace;
extern const Env EnvColor;
extern const Env EnvVersionCheck;
extern const Env EnvAnalytics;
extern const Env EnvHTTPTimeout;
extern const Env EnvAPIKey;
extern const Env EnvHome;
extern const Env EnvConfigHome;
extern const Env EnvCLIName;
extern const Env EnvPluginNamespace;

struct VersionType {
  int Major = 0;
  int Minor = 0;
  int Build = 0;

  // "" for 0.0.0, else "%d.%d.%d".
  std::string String() const;
};

inline constexpr VersionType Version{0, 2, 0};

}  // namespace sdk::cirrane
