// A folder of translation catalogues, one LOCALE.all.json per locale, as the tools and the tests
// read it.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/catalogue.h"
#include "platform/result.h"

namespace tools::catalogue {

struct File {
  std::string path;
  std::string locale;  // the file's name before ".all.json"
  std::string text;    // its bytes
  std::vector<platform::assets::Message> messages;
};

// Every LOCALE.all.json of `folder`, in byte order of locale. Fails, naming the file, when one
// cannot be read or does not parse, and when the folder holds none.
platform::Result<std::vector<File>> ReadFolder(const std::string& folder);

// `messages` as the file would hold them: the catalogues' layout (FormatCatalogue), with a line
// break after it when the file has one. Each set keeps its own ending, and nothing else varies.
std::string Layout(const File& file, const std::vector<platform::assets::Message>& messages);

// Whether the file is in that layout, so that writing it anew changes only what was changed.
bool InLayout(const File& file);

}  // namespace tools::catalogue
