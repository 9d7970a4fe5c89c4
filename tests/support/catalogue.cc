/*
 * Reads a translation catalogue out of the source tree and finds single texts in it, turning
 * trouble into test failures.
 */
#include "support/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run.h"

namespace support {

std::vector<platform::assets::Message> SourceCatalogue(std::string_view dir,
                                                       std::string_view locale) {
  const std::filesystem::path file =
      std::filesystem::path(VELMORA_SOURCE_DIR) / "src" / dir / (std::string(locale) + ".all.json");
  auto messages = platform::assets::ParseCatalogue(ReadFile(file));
  if (!messages) {
    // ADD_FAILURE marks the test as failed but does not end it, so the caller goes on with an
    // empty list.
    ADD_FAILURE() << file << ": " << messages.error().message;
    return {};
  }
  return std::move(messages).value();
}

// Parses the whole file anew on each call.
std::string SourceText(std::string_view dir, std::string_view locale, std::string_view id) {
  for (const auto& m : SourceCatalogue(dir, locale)) {
    if (m.id == id) return m.translation;
  }
  ADD_FAILURE() << id << " is not in " << dir << "/" << locale;
  return "";
}

}  // namespace support
