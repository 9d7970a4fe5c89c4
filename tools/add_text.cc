// velmora-add-text: adds one text to every translation catalogue of a folder (scripts/add-text).
//
//   velmora-add-text [--other-set OTHER] FOLDER ID LOCALE=TRANSLATION...
//
// FOLDER holds one LOCALE.all.json per locale. The en_US entry is the id itself; every other
// locale of the folder gets the translation given for it. The entry goes in at its place in byte
// order of ids, and each file is written again in the catalogues' layout, keeping whether it ends
// in a line break, so that the change is that entry and nothing else. OTHER is the folder of the
// other set, whose texts of an id that reads alike in both sets the new ones must equal.
// Nothing is written when the id is empty or held already, a locale is missing, unknown or given
// twice, a text is no UTF-8 or breaks a rule of tools/catalogue/rules.h, or a file is not in the
// catalogues' layout.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/parse.h"
#include "platform/os/file.h"
#include "platform/os/process.h"
#include "platform/terminal/stream.h"
#include "platform/text/printf.h"
#include "tools/catalogue/folder.h"
#include "tools/catalogue/rules.h"

namespace {

using platform::assets::Message;
using tools::catalogue::File;

constexpr std::string_view kEnglish = "en_US";

// Writes `text` to standard error as its bytes, "\n" included, wherever it goes.
void Say(const std::string& text) { (void)platform::terminal::FdWriter(2).Write(text); }

// Says why on standard error, its control characters written out, and gives the exit code 1.
int Fail(const std::string& why) {
  Say("velmora-add-text: " + platform::text::EscapeControls(why) + "\n");
  return 1;
}

int Refuse(const std::string& why) { return Fail(why + "; nothing was changed"); }

bool IsUtf8(std::string_view text) { return platform::json::ToValidUtf8(text) == text; }

std::optional<std::string_view> TranslationOf(const std::vector<Message>& messages,
                                              std::string_view id) {
  for (const Message& m : messages) {
    if (m.id == id) return m.translation;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = platform::os::Arguments(argc, argv);
  if (!args.empty()) args.erase(args.begin());  // the program's name
  std::string other_folder;
  if (args.size() >= 2 && args[0] == "--other-set") {
    other_folder = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) {
    Say("usage: velmora-add-text [--other-set OTHER] FOLDER ID LOCALE=TRANSLATION...\n");
    return 2;
  }
  const std::string folder = args[0], id = args[1];
  if (id.empty()) return Refuse("the id is empty");
  if (!IsUtf8(id)) return Refuse("the id is no UTF-8");

  auto read = tools::catalogue::ReadFolder(folder);
  if (!read) return Refuse(read.error().message);
  std::vector<File>& catalogues = *read;
  for (const File& c : catalogues) {
    if (!tools::catalogue::InLayout(c)) return Refuse(c.path + " is not in the catalogues' layout");
  }
  std::map<std::string, std::string, std::less<>> texts;
  for (const File& c : catalogues) {
    if (c.locale == kEnglish) texts[c.locale] = id;
  }
  if (texts.empty()) return Refuse(folder + " has no " + std::string(kEnglish) + ".all.json");

  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string locale(arg.substr(0, equals));
    if (equals == std::string_view::npos) return Refuse("\"" + locale + "\" is no LOCALE=TEXT");
    if (locale == kEnglish) return Refuse("the en_US text is the id itself");
    const bool known = std::any_of(catalogues.begin(), catalogues.end(),
                                   [&](const File& c) { return c.locale == locale; });
    if (!known) return Refuse(folder + " has no catalogue for " + locale);
    const std::string text(arg.substr(equals + 1));
    if (!IsUtf8(text)) return Refuse("the " + locale + " text is no UTF-8");
    if (!texts.emplace(locale, text).second) return Refuse(locale + " is given twice");
  }

  std::string missing;
  for (const File& c : catalogues) {
    if (!texts.contains(c.locale)) missing += " " + c.locale;
  }
  if (!missing.empty()) return Refuse("no text for" + missing);
  for (const File& c : catalogues) {
    if (TranslationOf(c.messages, id)) return Refuse(c.path + " holds the id already");
  }

  std::vector<File> others;
  if (!other_folder.empty()) {
    auto other = tools::catalogue::ReadFolder(other_folder);
    if (!other) return Refuse(other.error().message);
    others = std::move(other).value();
  }
  std::string faults;
  for (const File& c : catalogues) {
    tools::catalogue::Text text{.locale = c.locale, .id = id, .translation = texts.at(c.locale)};
    for (const File& o : others) {
      if (o.locale == c.locale) text.other_set = TranslationOf(o.messages, id);
    }
    for (const std::string& fault : tools::catalogue::Faults(text)) {
      faults += (faults.empty() ? "the " : "; the ") + c.locale + " text " + fault;
    }
  }
  if (!faults.empty()) return Refuse(faults);

  for (File& c : catalogues) {
    const auto at = std::find_if(c.messages.begin(), c.messages.end(),
                                 [&](const Message& m) { return m.id > id; });
    c.messages.insert(at, Message{id, texts.at(c.locale)});
    platform::Result<bool> replaced =
        platform::os::ReplaceFile(c.path, tools::catalogue::Layout(c, c.messages));
    if (!replaced || !*replaced) {
      return Fail(c.path + ": " + (replaced ? "cannot be replaced" : replaced.error().message) +
                  "; the catalogues before it hold the new entry");
    }
  }
  return 0;
}
