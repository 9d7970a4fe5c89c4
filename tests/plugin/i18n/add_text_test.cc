// velmora-add-text, the tool of scripts/add-text, on copies of the catalogue folders, and the
// script itself on a copy of the tree it works in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plugin/i18n/catalogue_sets.h"
#include "support/run.h"

namespace {

using namespace catalogues;

// Copies of the sources' catalogue folders for the tool to change, below `copy` as below src/.
class AddText : public ::testing::Test {
 protected:
  AddText() {
    for (const CatalogueSet& set : Sets()) {
      fs::create_directories(root() / set.dir);
      fs::copy(kSourceDir / set.dir, root() / set.dir);
    }
  }

  fs::path root() const { return copy.path() / "src"; }

  // The tool run on the copy of set `i`, the other set beside it as scripts/add-text gives it.
  support::RunResult Add(std::size_t i, std::vector<std::string> args) const {
    const std::string folder = (root() / Sets()[i].dir).string();
    const std::string other = (root() / Sets()[1 - i].dir).string();
    args.insert(args.begin(), {"--other-set", other, folder});
    auto command = support::Launched(VELMORA_ADD_TEXT);
    args.insert(args.begin(), command.begin() + 1, command.end());
    return support::Run({.args = std::move(args)}, command.front());
  }

  // Fails where a file of the copy differs from its source.
  void ExpectUnchanged() const {
    for (const CatalogueSet& set : Sets()) {
      for (const File& f : set.files) {
        const fs::path file = root() / set.dir / (f.locale + ".all.json");
        EXPECT_TRUE(support::ReadFile(file) == f.text) << file << " was changed";
      }
    }
  }

  support::TempDir copy;
};

std::vector<std::pair<std::string, std::string>> Entries(const std::vector<Message>& messages) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Message& m : messages) entries.emplace_back(m.id, m.translation);
  return entries;
}

// A text in the middle of the plug-in's ids, and one after all of the SDK's that holds most of the
// characters the layout escapes.
const std::vector<std::string> kPluginText = {
    "Key \"{{.Name}}\" renamed\n",
    "de_DE=Schlüssel \"{{.Name}}\" umbenannt\n",
    "es_ES=Clave \"{{.Name}}\" renombrada\n",
    "fr_FR=Clé \"{{.Name}}\" renommée\n",
    "it_IT=Chiave \"{{.Name}}\" rinominata\n",
    "ja_JP=キー \"{{.Name}}\" の名前を変更しました\n",
    "ko_KR=키 \"{{.Name}}\"의 이름을 변경했습니다\n",
    "pt_BR=Chave \"{{.Name}}\" renomeada\n",
    "zh_Hans=密钥 \"{{.Name}}\" 已重命名\n",
    "zh_Hant=金鑰 \"{{.Name}}\" 已重新命名\n",
};
const std::vector<std::string> kSdkText = {
    "{{.Path}}: \"\\\" & <> stay\t\n",
    "de_DE={{.Path}}: \"\\\" & <> bleiben\t\n",
    "es_ES={{.Path}}: \"\\\" & <> se conservan\t\n",
    "fr_FR={{.Path}}: \"\\\" & <> sont conservés\t\n",
    "it_IT={{.Path}}: \"\\\" & <> restano\t\n",
    "ja_JP={{.Path}}: \"\\\" & <> はそのまま残ります\t\n",
    "ko_KR={{.Path}}: \"\\\" & <> 는 유지됩니다\t\n",
    "pt_BR={{.Path}}: \"\\\" & <> são mantidos\t\n",
    "zh_Hans={{.Path}}: \"\\\" & <> 保持不变\t\n",
    "zh_Hant={{.Path}}: \"\\\" & <> 保持不變\t\n",
};

// kPluginText with the translation of `locale` replaced by `text`.
std::vector<std::string> PluginTextWith(std::string_view locale, const std::string& text) {
  std::vector<std::string> args(kPluginText);
  for (std::string& arg : args) {
    if (arg.starts_with(std::string(locale) + "=")) arg = std::string(locale) + "=" + text;
  }
  return args;
}

// A placeholder dropped, and a Japanese text that sets the placeholder against the kana.
const std::vector<std::string> kDroppedPlaceholder =
    PluginTextWith("de_DE", "Schlüssel umbenannt\n");
const std::vector<std::string> kJapaneseWithoutBlanks =
    PluginTextWith("ja_JP", "キー{{.Name}}の名前を変更しました\n");
const std::string kDroppedPlaceholderFault =
    "the de_DE text holds no placeholders where the id holds the placeholders {{.Name}}";
const std::string kJapaneseFault =
    "the ja_JP text sets no blank between Latin text and kana or ideographs in \"ー{{.Name}}\"";

TEST_F(AddText, PutsTheEntryInItsPlaceAndTheCataloguesPassEveryCheck) {
  const std::vector<std::string>* added[] = {&kPluginText, &kSdkText};
  for (std::size_t i = 0; i < std::size(added); ++i) {
    const support::RunResult r = Add(i, *added[i]);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
  }
  const CatalogueSets changed = LoadSets(root());
  ExpectAccepted(changed);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const std::string& id = added[i]->front();
    std::map<std::string, std::string> texts = {{"en_US", id}};
    for (std::size_t k = 1; k < added[i]->size(); ++k) {
      const std::string& arg = (*added[i])[k];
      texts[arg.substr(0, arg.find('='))] = arg.substr(arg.find('=') + 1);
    }
    for (std::size_t j = 0; j < changed[i].files.size(); ++j) {
      const File& before = Sets()[i].files[j];
      const File& after = changed[i].files[j];
      SCOPED_TRACE(changed[i].name + " " + after.locale);
      std::vector<Message> want = before.messages;
      want.insert(
          std::find_if(want.begin(), want.end(), [&](const Message& m) { return m.id > id; }),
          Message{id, texts.at(after.locale)});
      EXPECT_EQ(Entries(after.messages), Entries(want));
      EXPECT_EQ(after.text.ends_with('\n'), before.text.ends_with('\n'));
    }
  }
}

TEST_F(AddText, RefusesWhatTheCataloguesCannotTakeAndChangesNothing) {
  // kPluginText, as `change` leaves it (the id first, then de_DE to zh_Hant).
  const auto args = [](const std::function<void(std::vector<std::string>&)>& change) {
    std::vector<std::string> a(kPluginText);
    change(a);
    return a;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int want_exit;
    std::string want_err;
  };
  const std::string nothing = "; nothing was changed\n";
  const Case cases[] = {
      {"no id",
       {},
       2,
       "usage: velmora-add-text [--other-set OTHER] FOLDER ID LOCALE=TRANSLATION...\n"},
      {"an empty id", args([](auto& a) { a[0] = ""; }), 1,
       "velmora-add-text: the id is empty" + nothing},
      {"an id the catalogues hold", args([](auto& a) { a[0] = "FAILED"; }), 1,
       "holds the id already" + nothing},
      {"a locale left out", args([](auto& a) { a.pop_back(); }), 1,
       "velmora-add-text: no text for zh_Hant" + nothing},
      {"a locale given twice", args([](auto& a) { a.push_back(a[1]); }), 1,
       "velmora-add-text: de_DE is given twice" + nothing},
      {"the English text", args([](auto& a) { a.push_back("en_US=" + a[0]); }), 1,
       "velmora-add-text: the en_US text is the id itself" + nothing},
      {"a locale without a catalogue", args([](auto& a) { a.push_back("xx_XX=New"); }), 1,
       "has no catalogue for xx_XX" + nothing},
      {"an empty text", PluginTextWith("fr_FR", ""), 1,
       "velmora-add-text: the fr_FR text is empty" + nothing},
#ifndef _WIN32  // a Windows command line is UTF-16: no argument there is other than UTF-8
      {"a text that is no UTF-8", PluginTextWith("it_IT", "Chiave \xff"), 1,
       "velmora-add-text: the it_IT text is no UTF-8" + nothing},
      {"an id that is no UTF-8", args([](auto& a) { a[0] = "New \xc3"; }), 1,
       "velmora-add-text: the id is no UTF-8" + nothing},
#endif
      {"no locale before the text", args([](auto& a) { a[5] = "ja_JP"; }), 1,
       "velmora-add-text: \"ja_JP\" is no LOCALE=TEXT" + nothing},
      {"a placeholder dropped", kDroppedPlaceholder, 1,
       "velmora-add-text: " + kDroppedPlaceholderFault + nothing},
      {"a Japanese text without the blanks", kJapaneseWithoutBlanks, 1,
       "velmora-add-text: " + kJapaneseFault + nothing},
      {"a line break dropped at the end", PluginTextWith("pt_BR", "Chave \"{{.Name}}\" renomeada"),
       1,
       "velmora-add-text: the pt_BR text begins with \"\" and ends with \"\" where the id begins "
       "with \"\" and ends with \"\\n\"" +
           nothing},
      {"every fault of every text, in the order of the files", args([](auto& a) {
         a[1] = "de_DE=Schlüssel %s umbenannt\n";
         a[6] = "ko_KR=키 \"{{.Name}}\" {{.Name}}의 이름을 변경했습니다\n";
       }),
       1,
       "velmora-add-text: the de_DE text holds no placeholders where the id holds the "
       "placeholders {{.Name}}; the de_DE text holds the printf verbs %s where the id holds no "
       "printf verbs, in that order; the ko_KR text holds the placeholders {{.Name}} {{.Name}} "
       "where the id holds the placeholders {{.Name}}" +
           nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const support::RunResult r = Add(0, c.args);
    EXPECT_EQ(r.exit_code, c.want_exit);
    EXPECT_TRUE(r.err.ends_with(c.want_err)) << r.err;
    EXPECT_EQ(r.out, "");
    ExpectUnchanged();
  }
}

// A file edited into another layout would be written anew whole: the tool leaves it to be put
// right first.
TEST_F(AddText, RefusesAFileInAnotherLayout) {
  const fs::path german = root() / Sets()[1].dir / "de_DE.all.json";
  std::string text = support::ReadFile(german);
  text.replace(text.find("\n  {"), 4, "\n    {");
  support::WriteFile(german, text);
  const support::RunResult r = Add(1, kSdkText);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "velmora-add-text: " + german.string() +
                       " is not in the catalogues' layout; nothing was changed\n");
  EXPECT_EQ(support::ReadFile(german), text);
}

// An id that reads alike in both sets takes the other set's text: with FAILED gone from the
// plug-in's copy, adding it back with another German text is refused.
TEST_F(AddText, RefusesATextThatMustReadAsInTheOtherSet) {
  const std::string sdk_failed = [] {
    for (const Message& m : Sets()[1].Of("de_DE").messages) {
      if (m.id == "FAILED") return m.translation;
    }
    return std::string();
  }();
  ASSERT_FALSE(sdk_failed.empty());
  std::vector<std::string> args = {"FAILED"};
  for (const File& f : Sets()[0].files) {
    std::vector<Message> kept;
    for (const Message& m : f.messages) {
      if (m.id == "FAILED") {
        if (f.locale != "en_US") {
          args.push_back(f.locale + "=" + (f.locale == "de_DE" ? "Gescheitert" : m.translation));
        }
      } else {
        kept.push_back(m);
      }
    }
    support::WriteFile(root() / Sets()[0].dir / (f.locale + ".all.json"),
                       tools::catalogue::Layout(f, kept));
  }
  const fs::path german = root() / Sets()[0].dir / "de_DE.all.json";
  const std::string before = support::ReadFile(german);
  const support::RunResult r = Add(0, args);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "velmora-add-text: the de_DE text differs from the other set's \"" + sdk_failed +
                       "\", which it must read as; nothing was changed\n");
  EXPECT_EQ(support::ReadFile(german), before);
}

// scripts/add-text as documented, on a copy of the tree it changes: it builds the tool in the
// build folder it is given and refuses, writing nothing, a text that drops a placeholder or a
// Japanese text without the blanks.
TEST_F(AddText, TheScriptRefusesATextThatBreaksARule) {
  if (support::Emulated())
    GTEST_SKIP() << "the script runs the tool it builds without the emulator";
#ifdef _WIN32
  GTEST_SKIP() << "the script is a POSIX shell's, run on the machine that builds";
#endif
  fs::create_directories(copy.path() / "scripts");
  fs::copy(fs::path(VELMORA_SOURCE_DIR) / "scripts/add-text", copy.path() / "scripts/add-text");
  const std::map<std::string, std::string> env = {
      {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
      {"HOME", copy.path().string()},
      {"BUILD_DIR", VELMORA_BUILD_DIR},
      // The script's cmake needs the system's libcurl, not one a run of the suite names.
      {"LD_LIBRARY_PATH", ""}};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string want_fault;
  };
  const Case cases[] = {
      {"a placeholder dropped", kDroppedPlaceholder, kDroppedPlaceholderFault},
      {"a Japanese text without the blanks", kJapaneseWithoutBlanks, kJapaneseFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const support::RunResult r =
        support::Run({.args = c.args, .env = env}, (copy.path() / "scripts/add-text").string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "velmora-add-text: " + c.want_fault + "; nothing was changed\n");
    EXPECT_EQ(r.out, "");
    ExpectUnchanged();
  }
}

}  // namespace
