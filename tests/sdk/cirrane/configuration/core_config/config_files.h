// A temporary configuration folder with the host file and the Cloud Foundry file, and a
// repository over them that records every error it reports.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cirrane/configuration/core_config/repository.h"
#include "support/fixtures.h"
#include "support/run.h"

namespace sdk::cirrane::configuration::core_config::testing {

using support::FreshHostFile;
using support::Replace;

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
