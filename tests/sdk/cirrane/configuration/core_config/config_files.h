// A temporary configuration folder with the host file and the Cloud Foundry file, and a
// repository over them that records every error it reports.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cirrane/configuration/core_config/repository.h"
#include "support/run.h"

namespace sdk::cirrane::configuration::core_config::testing {

inline std::string FreshHostFile() {
  return support::ReadFile(
      std::filesystem::path(VELMORA_SOURCE_DIR) /
      "tests/sdk/cirrane/configuration/core_config/testdata/fresh_config.json");
}

// `text` with the first `from` replaced by `to`; fails the test when `from` is missing.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "missing: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

class ConfigFiles {
 public:
  std::filesystem::path host() const { return dir_.path() / "config.json"; }
  std::filesystem::path cf() const { return dir_.path() / ".cf" / "config.json"; }
  const std::filesystem::path& dir() const { return dir_.path(); }

  void WriteHost(const std::string& content) const { support::WriteFile(host(), content); }
  void WriteCF(const std::string& content) const {
    std::filesystem::create_directories(cf().parent_path());
    support::WriteFile(cf(), content);
  }
  std::string ReadHost() const { return support::ReadFile(host()); }
  std::string ReadCF() const { return support::ReadFile(cf()); }

  std::unique_ptr<Repository> Open() {
    return NewCoreConfigFromPath(cf().string(), host().string(),
                                 [this](const platform::Error& e) { errors.push_back(e.message); });
  }

  std::vector<std::string> errors;

 private:
  support::TempDir dir_;
};

}  // namespace sdk::cirrane::configuration::core_config::testing
