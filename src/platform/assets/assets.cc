/*
 * Finds a catalogue by its path and a translation in it by id, handing out views into the built-in
 * tables instead of copying their text.
 */
#include "platform/assets/assets.h"

#include <algorithm>

#include "platform/text/printf.h"

namespace platform::assets {

// The index must be below size().
Text Catalogue::operator[](std::size_t index) const {
  return {Of(entries_[index].id), Of(entries_[index].translation)};
}

std::string_view Catalogue::Find(std::string_view id) const {
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), id,
      [&](const Entry& entry, std::string_view key) { return Of(entry.id) < key; });
  // lower_bound stops at the first id not less than the key, so a missing id lands on its
  // neighbour and needs this equality test.
  if (it == entries_.end() || Of(it->id) != id) return {};
  return Of(it->translation);
}

Result<Catalogue> Table::Asset(std::string_view name) const {
  std::string path(name);
  // Lets a name written with "\" match the table's "/" paths.
  std::replace(path.begin(), path.end(), '\\', '/');
  auto it = std::find_if(files_.begin(), files_.end(),
                         [&](const File& file) { return file.path == path; });
  // The name may hold a locale from the host's file: its controls, line feeds too, are shown as
  // data.
  if (it == files_.end()) {
    return MakeError("Asset " + text::EscapeControls(name) + " not found");
  }
  return it->catalogue;
}

std::vector<std::string> Table::AssetNames() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const File& file : files_) names.emplace_back(file.path);
  return names;
}

}  // namespace platform::assets
