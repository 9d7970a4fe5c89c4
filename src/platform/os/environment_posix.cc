/*
 * Reads and changes the process's environment through the C library, copying a found value out so
 * that it outlives later changes.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/environment.h"

namespace platform::os {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return value;
}

Result<void> SetEnv(const std::string& name, const std::optional<std::string>& value) {
  // An empty string still sets the variable; the 1 replaces an existing value.
  const int status = value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  if (status != 0) return MakeError("setenv " + name + ": " + std::strerror(errno));
  return {};
}

}  // namespace platform::os
