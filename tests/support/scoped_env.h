// Sets environment variables for one scope and puts the process's own values back afterwards.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/os/environment.h"

namespace support {

class ScopedEnv {
 public:
  // A nullopt value unsets the variable.
  ScopedEnv(std::initializer_list<std::pair<std::string, std::optional<std::string>>> values) {
    for (const auto& [name, value] : values) Change(name, value);
  }
  explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) Change(name, value);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) Put(name, value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  static void Put(const std::string& name, const std::optional<std::string>& value) {
    (void)platform::os::SetEnv(name, value);
  }

 private:
  void Change(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) saved_[name] = platform::os::GetEnv(name);
    Put(name, value);
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace support
