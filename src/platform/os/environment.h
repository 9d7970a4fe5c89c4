// The process's environment, as the system names its variables: exactly on POSIX systems, in
// any letter case on Windows, whose UTF-16 values are handed over here as UTF-8.
#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

namespace platform::os {

// The value of the variable `name`, or nullopt where it is not set.
std::optional<std::string> GetEnv(const std::string& name);

// The value of the variable `name`, or "" where it is not set.
inline std::string GetEnvOrEmpty(const std::string& name) { return GetEnv(name).value_or(""); }

// Sets the variable `name` to `value`, or unsets it where `value` is nullopt.
Result<void> SetEnv(const std::string& name, const std::optional<std::string>& value);

}  // namespace platform::os
