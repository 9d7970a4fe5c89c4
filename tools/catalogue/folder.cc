/*
 * Reads a folder's catalogues into memory and gives back the text a catalogue would have when
 * written again. ReadFolder keeps each file's bytes beside its parsed messages, because Layout
 * takes the ending from those bytes and InLayout compares against them.
 */
#include "tools/catalogue/folder.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/os/file.h"

namespace tools::catalogue {

namespace {

constexpr std::string_view kSuffix = ".all.json";

}  // namespace

platform::Result<std::vector<File>> ReadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<File> files;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    // The name must be longer than the suffix, so a file called just ".all.json", which would give
    // an empty locale, is passed over.
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) continue;
    File& file = files.emplace_back();
    file.path = entry.path().string();
    file.locale = name.substr(0, name.size() - kSuffix.size());
    platform::Result<std::string> text = platform::os::ReadFile(file.path);
    if (!text) return text.error();
    file.text = std::move(text).value();
    auto messages = platform::assets::ParseCatalogue(file.text);
    if (!messages) return platform::MakeError(file.path + ": " + messages.error().message);
    file.messages = std::move(messages).value();
  }
  if (failed) return platform::MakeError(folder + ": " + failed.message());
  if (files.empty()) return platform::MakeError(folder + " holds no catalogue");
  // A directory is listed in no fixed order; sorting keeps results and messages the same from run
  // to run.
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.locale < b.locale; });
  return files;
}

std::string Layout(const File& file, const std::vector<platform::assets::Message>& messages) {
  return platform::assets::FormatCatalogue(messages) + (file.text.ends_with('\n') ? "\n" : "");
}

bool InLayout(const File& file) { return Layout(file, file.messages) == file.text; }

}  // namespace tools::catalogue
