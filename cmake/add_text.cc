// velmora-add-text: adds one text to every translation catalogue of a folder (scripts/add-text).
//
//   velmora-add-text FOLDER ID LOCALE=TRANSLATION...
//
// FOLDER holds one LOCALE.all.json per locale. The en_US entry is the id itself; every other
// locale of the folder gets the translation given for it. The entry goes in at its place in byte
// order of ids, and each file is written again in the catalogues' layout (FormatCatalogue),
// keeping whether it ends in a line break, so that the change is that entry and nothing else.
// Nothing is written when the id is empty or held already, a locale is missing, unknown or given
// twice, a text is empty or no UTF-8, or a file is not in the catalogues' layout.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/catalogue.h"
#include "platform/json/parse.h"
#include "platform/os/file.h"
#include "platform/text/printf.h"

namespace {

namespace fs = std::filesystem;
using platform::assets::Message;

constexpr std::string_view kSuffix = ".all.json";
constexpr std::string_view kEnglish = "en_US";

struct Catalogue {
  std::string path;
  std::string locale;
  std::vector<Message> messages;
  bool final_line_break = false;
};

// Says why on standard error, its control characters written out, and gives the exit code 1.
int Fail(const std::string& why) {
  std::fprintf(stderr, "velmora-add-text: %s\n", platform::text::EscapeControls(why).c_str());
  return 1;
}

int Refuse(const std::string& why) { return Fail(why + "; nothing was changed"); }

bool IsUtf8(std::string_view text) { return platform::json::ToValidUtf8(text) == text; }

// The catalogues of `folder`, by locale; fails with the reason.
bool ReadCatalogues(const std::string& folder, std::vector<Catalogue>& out, std::string& error) {
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) continue;
    Catalogue& c = out.emplace_back();
    c.path = entry.path().string();
    c.locale = name.substr(0, name.size() - kSuffix.size());
    platform::Result<std::string> text = platform::os::ReadFile(c.path);
    if (!text) {
      error = text.error().message;
      return false;
    }
    auto messages = platform::assets::ParseCatalogue(*text);
    if (!messages) {
      error = c.path + ": " + messages.error().message;
      return false;
    }
    c.messages = std::move(messages).value();
    c.final_line_break = text->ends_with('\n');
    if (platform::assets::FormatCatalogue(c.messages) + (c.final_line_break ? "\n" : "") != *text) {
      error = c.path + " is not in the catalogues' layout";
      return false;
    }
  }
  if (failed) {
    error = folder + ": " + failed.message();
    return false;
  }
  if (out.empty()) {
    error = folder + " holds no catalogue";
    return false;
  }
  std::sort(out.begin(), out.end(),
            [](const Catalogue& a, const Catalogue& b) { return a.locale < b.locale; });
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: velmora-add-text FOLDER ID LOCALE=TRANSLATION...\n", stderr);
    return 2;
  }
  const std::string folder = argv[1], id = argv[2];
  if (id.empty()) return Refuse("the id is empty");
  if (!IsUtf8(id)) return Refuse("the id is no UTF-8");

  std::vector<Catalogue> catalogues;
  std::string error;
  if (!ReadCatalogues(folder, catalogues, error)) return Refuse(error);
  std::map<std::string, std::string, std::less<>> texts;
  for (const Catalogue& c : catalogues) {
    if (c.locale == kEnglish) texts[c.locale] = id;
  }
  if (texts.empty())
    return Refuse(folder + " has no " + std::string(kEnglish) + std::string(kSuffix));

  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    const std::string locale(arg.substr(0, equals));
    if (equals == std::string_view::npos) return Refuse("\"" + locale + "\" is no LOCALE=TEXT");
    if (locale == kEnglish) return Refuse("the en_US text is the id itself");
    const bool known = std::any_of(catalogues.begin(), catalogues.end(),
                                   [&](const Catalogue& c) { return c.locale == locale; });
    if (!known) return Refuse(folder + " has no catalogue for " + locale);
    const std::string text(arg.substr(equals + 1));
    if (text.empty()) return Refuse("the " + locale + " text is empty");
    if (!IsUtf8(text)) return Refuse("the " + locale + " text is no UTF-8");
    if (!texts.emplace(locale, text).second) return Refuse(locale + " is given twice");
  }

  std::string missing;
  for (const Catalogue& c : catalogues) {
    if (!texts.contains(c.locale)) missing += " " + c.locale;
  }
  if (!missing.empty()) return Refuse("no text for" + missing);
  for (const Catalogue& c : catalogues) {
    const bool held = std::any_of(c.messages.begin(), c.messages.end(),
                                  [&](const Message& m) { return m.id == id; });
    if (held) return Refuse(c.path + " holds the id already");
  }

  for (Catalogue& c : catalogues) {
    const auto at = std::find_if(c.messages.begin(), c.messages.end(),
                                 [&](const Message& m) { return m.id > id; });
    c.messages.insert(at, Message{id, texts.at(c.locale)});
    const std::string text =
        platform::assets::FormatCatalogue(c.messages) + (c.final_line_break ? "\n" : "");
    platform::Result<bool> replaced = platform::os::ReplaceFile(c.path, text);
    if (!replaced || !*replaced) {
      return Fail(c.path + ": " + (replaced ? "cannot be replaced" : replaced.error().message) +
                  "; the catalogues before it hold the new entry");
    }
  }
  return 0;
}
