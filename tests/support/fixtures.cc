/*
 * Loads an expected file from the source tree and makes single replacements in text; when `from`
 * is missing, the text comes back unchanged after the failure is reported.
 */
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run.h"

namespace support {

std::string FreshHostFile() {
  return ReadFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                  "tests/sdk/cirrane/configuration/core_config/testdata/fresh_config.json");
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "missing: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

}  // namespace support
