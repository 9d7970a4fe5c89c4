// The catalogues against the code that translates through them.
//
// How the code passes its ids, so that this test can find them all:
// - A literal id is the first argument of a call of a function named `T` (`T("...")`,
//   `i18n::T("...", fields)`), written as one or more adjacent string literals, which may run over
//   several lines; escapes are read as the compiler reads them. Comments and texts inside other
//   literals are not calls.
// - An id that is held in data and translated later (command descriptions, flag texts) is reached
//   through the table that holds it; `DataIds` below lists those tables.
// - Table labels are literal calls too: each handler package translates its labels in one place,
//   its `Labels::Get`, and its tables name the members of that record.
// - Code under src/sdk/ translates through the SDK's catalogues, all other code through the
//   plug-in's.
// An id built at run time cannot be checked here; the code never builds one.
#include "platform/assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/unicode/utf8.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/zu/commands.h"
#include "plugin/resources/resources.h"
#include "sdk/resources/resources.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using platform::assets::Message;

// Texts that the code translates although no catalogue holds them, so that every locale shows
// them in English.
const std::set<std::string> kNotInAnyCatalogue = {"Invalid grant type: "};

// ---- Finding the ids in the sources ----

struct Use {
  std::string id;
  std::string where;  // file:line
};

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Scanner {
 public:
  Scanner(const std::string& text, std::string file) : s_(text), file_(std::move(file)) {}

  std::vector<Use> Uses() {
    std::vector<Use> uses;
    while (i_ < s_.size()) {
      const bool token_start = i_ == 0 || !IsIdentChar(s_[i_ - 1]);
      if (SkipComment() || (token_start && SkipLiteral(nullptr))) continue;
      if (!IsIdentChar(s_[i_])) {
        ++i_;
        continue;
      }
      const std::size_t start = i_;
      while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
      if (s_.compare(start, i_ - start, "T") != 0) continue;
      const std::size_t after_name = i_;
      SkipSpace();
      if (i_ >= s_.size() || s_[i_] != '(') continue;
      ++i_;
      SkipSpace();
      std::string id;
      bool literal = false;
      while (i_ < s_.size() && SkipLiteral(&id)) {
        literal = true;
        SkipSpace();
      }
      if (literal && i_ < s_.size() && (s_[i_] == ',' || s_[i_] == ')')) {
        uses.push_back({id, file_ + ":" + std::to_string(LineOf(start))});
      } else if (!literal) {
        i_ = after_name;  // the argument may hold calls of its own
      }
    }
    return uses;
  }

 private:
  std::size_t LineOf(std::size_t pos) const {
    return 1 + std::count(s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
  }

  bool SkipComment() {
    if (s_.compare(i_, 2, "//") == 0) {
      i_ = std::min(s_.find('\n', i_), s_.size());
      return true;
    }
    if (s_.compare(i_, 2, "/*") == 0) {
      const std::size_t end = s_.find("*/", i_ + 2);
      i_ = end == std::string::npos ? s_.size() : end + 2;
      return true;
    }
    return false;
  }

  void SkipSpace() {
    while (i_ < s_.size()) {
      if (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r') {
        ++i_;
      } else if (!SkipComment()) {
        return;
      }
    }
  }

  // A string or character literal at the position, with its encoding prefix and "R" if any;
  // its text is appended to `out` when given.
  bool SkipLiteral(std::string* out) {
    std::size_t j = i_;
    for (std::string_view prefix : {"u8", "u", "U", "L"}) {
      if (s_.compare(j, prefix.size(), prefix) == 0) {
        j += prefix.size();
        break;
      }
    }
    const bool raw = s_.compare(j, 2, "R\"") == 0;
    if (raw) ++j;
    if (j >= s_.size() || (s_[j] != '"' && s_[j] != '\'')) return false;
    const char quote = s_[j];
    if (quote == '\'' && out != nullptr) return false;
    if (raw) {
      const std::size_t open = s_.find('(', j);
      const std::string close = ")" + s_.substr(j + 1, open - j - 1) + "\"";
      const std::size_t end = s_.find(close, open);
      if (out) *out += s_.substr(open + 1, end - open - 1);
      i_ = end + close.size();
      return true;
    }
    std::string text;
    for (j = j + 1; j < s_.size() && s_[j] != quote; ++j) {
      if (s_[j] != '\\') {
        text += s_[j];
        continue;
      }
      const char e = s_[++j];
      static const std::map<char, char> kSimple = {
          {'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},  {'b', '\b'}, {'f', '\f'},
          {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'}};
      if (auto it = kSimple.find(e); it != kSimple.end()) {
        text += it->second;
      } else if (e == 'x') {
        std::size_t n = 0;
        text += static_cast<char>(std::stoul(s_.substr(j + 1), &n, 16));
        j += n;
      } else if (e == 'u' || e == 'U') {
        const std::size_t digits = e == 'u' ? 4 : 8;
        AppendUtf8(text, std::stoul(s_.substr(j + 1, digits), nullptr, 16));
        j += digits;
      } else {  // octal, up to three digits
        std::size_t n = 0;
        while (n < 3 && s_[j + n] >= '0' && s_[j + n] <= '7') ++n;
        text += static_cast<char>(std::stoul(s_.substr(j, n), nullptr, 8));
        j += n - 1;
      }
    }
    if (out) *out += text;
    i_ = j + 1;
    return true;
  }

  const std::string& s_;
  std::string file_;
  std::size_t i_ = 0;
};

std::vector<Use> ScanText(const std::string& text, const std::string& file) {
  return Scanner(text, file).Uses();
}

const fs::path kSourceDir = fs::path(VELMORA_SOURCE_DIR) / "src";

// Every literal id in the sources, split by the catalogue set that serves it.
struct CodeIds {
  std::vector<Use> plugin, sdk;
};

CodeIds ScanSources() {
  CodeIds ids;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
    const std::string relative = fs::relative(entry.path(), kSourceDir).generic_string();
    auto uses = ScanText(support::ReadFile(entry.path()), relative);
    auto& into = relative.starts_with("sdk/") ? ids.sdk : ids.plugin;
    into.insert(into.end(), uses.begin(), uses.end());
  }
  return ids;
}

// The plug-in ids held in data tables.
std::vector<Use> DataIds() {
  std::vector<Use> uses;
  for (const auto& entry : plugin::metadata::zu::CommandEntries()) {
    const std::string where = "command " + std::string(entry.name);
    uses.push_back({std::string(entry.description), where});
    for (const auto& flag : entry.flags) {
      uses.push_back({std::string(flag.usage), where + " flag " + std::string(flag.name)});
    }
  }
  return uses;
}

// ---- The catalogues ----

struct Catalogue {
  std::string locale;
  std::vector<Message> messages;
  std::string text;  // the file's bytes
};

struct CatalogueSet {
  std::string name;
  fs::path dir;           // the sources
  std::string asset_dir;  // their paths in the executable
  const platform::assets::Table* table;
  std::vector<Catalogue> catalogues;  // in the order of kSupportedLocales

  const Catalogue& Of(std::string_view locale) const {
    return *std::find_if(catalogues.begin(), catalogues.end(),
                         [&](const Catalogue& c) { return c.locale == locale; });
  }
};

CatalogueSet Load(std::string name, const fs::path& dir, std::string asset_dir,
                  const platform::assets::Table& table) {
  CatalogueSet set{std::move(name), dir, std::move(asset_dir), &table, {}};
  for (std::string_view locale : plugin::i18n::kSupportedLocales) {
    Catalogue& c = set.catalogues.emplace_back();
    c.locale = locale;
    const fs::path file = dir / (c.locale + ".all.json");
    if (!fs::exists(file)) {
      ADD_FAILURE() << file << " is missing";
      continue;
    }
    c.text = support::ReadFile(file);
    auto messages = platform::assets::ParseCatalogue(c.text);
    if (messages) {
      c.messages = std::move(messages).value();
    } else {
      ADD_FAILURE() << file << ": " << messages.error().message;
    }
  }
  return set;
}

using CatalogueSets = std::vector<CatalogueSet>;

// The plug-in's and the SDK's catalogues, read from the folders below `root` that the sources
// keep them in.
CatalogueSets LoadSets(const fs::path& root) {
  return {
      Load("plug-in", root / "plugin/i18n/resources", "plugin/i18n/resources/",
           plugin::resources::Table()),
      Load("SDK", root / "sdk/i18n/resources", "i18n/resources/", sdk::resources::Table()),
  };
}

const CatalogueSets& Sets() {
  static const CatalogueSets sets = LoadSets(kSourceDir);
  return sets;
}

// ---- What a translation must keep of its id ----

std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find("{{"); open != std::string::npos;
       open = text.find("{{", open + 2)) {
    const std::size_t close = text.find("}}", open);
    found.insert(
        text.substr(open, close == std::string::npos ? std::string::npos : close + 2 - open));
  }
  return found;
}

// The printf-style directives in order: "%", flags, width, precision, then a letter or "%". A
// blank is not taken as a flag, so that "50 % de" holds no directive.
std::vector<std::string> Verbs(const std::string& text) {
  std::vector<std::string> verbs;
  for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1)) {
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("+-#0").find(text[j]) != std::string_view::npos) ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j < text.size() && text[j] == '.') {
      ++j;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    }
    if (j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '%')) {
      verbs.push_back(text.substr(i, j + 1 - i));
      i = j;
    }
  }
  return verbs;
}

// The line breaks and blanks at either end.
std::pair<std::string, std::string> Edges(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {text, ""};
  return {text.substr(0, first), text.substr(text.find_last_not_of(kSpace) + 1)};
}

// A full-width colon needs no blank after it: where the id ends in a blank, a translation that
// ends in "：" keeps the id's edge.
std::string WithColonBlank(const std::string& id, const std::string& translation) {
  return id.ends_with(' ') && translation.ends_with("：") ? translation + " " : translation;
}

// ---- What every catalogue set is held to ----

void HoldTheSameIdsInByteOrderAndEnglishAsItself(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    const Catalogue& english = set.Of("en_US");
    std::vector<std::string> want;
    for (const Message& m : english.messages) {
      EXPECT_EQ(m.translation, m.id) << set.name << " en_US";
      want.push_back(m.id);
    }
    for (const Catalogue& c : set.catalogues) {
      SCOPED_TRACE(set.name + " " + c.locale);
      std::vector<std::string> ids;
      for (const Message& m : c.messages) ids.push_back(m.id);
      EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
          << "ids are not unique and in byte order";
      std::vector<std::string> missing, extra;
      std::set_difference(want.begin(), want.end(), ids.begin(), ids.end(),
                          std::back_inserter(missing));
      std::set_difference(ids.begin(), ids.end(), want.begin(), want.end(),
                          std::back_inserter(extra));
      EXPECT_TRUE(missing.empty()) << "lacks " << testing::PrintToString(missing);
      EXPECT_TRUE(extra.empty()) << "has more than en_US: " << testing::PrintToString(extra);
    }
  }
}

void TranslationsKeepPlaceholdersVerbsAndEdges(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    for (const Catalogue& c : set.catalogues) {
      for (const Message& m : c.messages) {
        SCOPED_TRACE(set.name + " " + c.locale + ": " + testing::PrintToString(m.id));
        EXPECT_FALSE(m.translation.empty());
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.id));
        EXPECT_EQ(Verbs(m.translation), Verbs(m.id));
        EXPECT_EQ(Edges(WithColonBlank(m.id, m.translation)), Edges(m.id));
      }
    }
  }
}

// Japanese and Chinese texts set Latin words, numbers and placeholders off from the text around
// them with a blank ("フローティング IP を", "浮动 IP 已删除").
void JapaneseAndChineseSetLatinTextOffWithABlank(const CatalogueSets& sets) {
  enum Kind { kOther, kLatin, kCJK };
  const auto kind = [](std::int32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return kLatin;
    // Kana and the unified ideographs; the CJK punctuation needs no blank.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)) return kCJK;
    return kOther;
  };
  const std::regex placeholder(R"(\{\{\.\w+\}\})");
  for (const CatalogueSet& set : sets) {
    for (std::string_view locale : {"ja_JP", "zh_Hans", "zh_Hant"}) {
      for (const Message& m : set.Of(locale).messages) {
        const std::string text = std::regex_replace(m.translation, placeholder, "X");
        Kind before = kOther;
        for (std::size_t at = 0; at < text.size();) {
          const platform::unicode::Decoded d = platform::unicode::DecodeAt(text, at);
          const Kind here = kind(d.code_point);
          EXPECT_FALSE(here != kOther && before != kOther && here != before)
              << set.name << " " << locale << ": " << m.translation;
          before = here;
          at += d.length;
        }
      }
    }
  }
}

// A locale calls one thing by one name: every text of either set whose id holds the English word
// holds the locale's term for it.
void EachLocaleKeepsItsTerms(const CatalogueSets& sets) {
  struct Term {
    const char* locale;
    const char* english;  // the start of a word in the id, in any letter case
    const char* term;     // what the translation holds
  };
  const Term terms[] = {
      {"de_DE", "floating ?ips?", "Floating-IP"},
      {"es_ES", "floating ?ips?", "IP flotante"},
      {"es_ES", "primary", "principal"},
      {"fr_FR", "floating ?ips?", "IP flottante"},
      {"it_IT", "floating ?ips?", "IP mobil"},
      {"pt_BR", "floating ?ips?", "IPs? flutuante"},
      {"ja_JP", "floating ?ips?", "フローティング IP"},
      {"ko_KR", "floating ?ips?", "부동 IP"},
      {"ko_KR", "creat", "생성"},
      {"ko_KR", "profile", "프로필"},
      {"zh_Hans", "zone", "可用区"},
      {"zh_Hans", "reserve", "预留"},
      {"zh_Hant", "zone", "可用區域"},
      {"zh_Hant", "profile", "規格"},
      {"zh_Hant", "reserve", "預留"},
      // A NIC is a network interface in every text, as "New name of NIC" says.
      {"de_DE", "nic", "Netzwerkschnittstelle"},
      {"es_ES", "nic", "interfaz de red"},
      {"fr_FR", "nic", "interface réseau"},
      {"it_IT", "nic", "interfaccia di rete"},
      {"pt_BR", "nic", "interface de rede"},
      {"ja_JP", "nic", "ネットワーク・インターフェース"},
      {"ko_KR", "nic", "네트워크 인터페이스"},
      {"zh_Hans", "nic", "网络接口"},
      {"zh_Hant", "nic", "網路介面"},
      // The choice prompt and its error name the same thing.
      {"ja_JP", "enter a number", "番号"},
      {"ko_KR", "enter a number", "번호"},
  };
  for (const Term& t : terms) {
    SCOPED_TRACE(std::string(t.locale) + " " + t.english);
    const std::regex english(std::string(R"(\b)") + t.english, std::regex::icase);
    const std::regex term(t.term);
    int held = 0;
    for (const CatalogueSet& set : sets) {
      for (const Message& m : set.Of(t.locale).messages) {
        if (!std::regex_search(m.id, english)) continue;
        ++held;
        EXPECT_TRUE(std::regex_search(m.translation, term))
            << set.name << ": " << m.id << " -> " << m.translation;
      }
    }
    EXPECT_GT(held, 0);
  }
}

// A German progress line is one main clause: the subject, the finite verb second, and the
// participle last ("Instanzen werden unter dem Konto A als Benutzer U aufgelistet..."), never
// "Instanzen unter dem Konto A als Benutzer U werden aufgelistet...".
void GermanProgressLinesPutTheVerbSecond(const CatalogueSets& sets) {
  const std::regex progress(R"(as user \{\{\.Username\}\}\.\.\.$)");
  const std::regex verb_second(R"( (wird|werden) (.* )?unter dem Konto \{\{\.AccountName\}\} )"
                               R"(als Benutzer \{\{\.Username\}\} [^ ]+\.\.\.$)");
  int held = 0;
  for (const Message& m : sets[0].Of("de_DE").messages) {
    if (!std::regex_search(m.id, progress)) continue;
    ++held;
    EXPECT_TRUE(std::regex_search(m.translation, verb_second)) << m.id << " -> " << m.translation;
  }
  EXPECT_GT(held, 0);
}

void ShowFailedAlikeForThePlugInAndTheSdk(const CatalogueSets& sets) {
  for (std::string_view locale : plugin::i18n::kSupportedLocales) {
    SCOPED_TRACE(locale);
    std::vector<std::string> texts;
    for (const CatalogueSet& set : sets) {
      for (const Message& m : set.Of(locale).messages) {
        if (m.id == "FAILED") texts.push_back(m.translation);
      }
    }
    ASSERT_EQ(texts.size(), sets.size()) << "FAILED is not in every set";
    EXPECT_EQ(texts.front(), texts.back());
  }
}

void HoldEveryIdTheCodeTranslates(const CatalogueSets& sets) {
  CodeIds code = ScanSources();
  const std::vector<Use> data = DataIds();
  code.plugin.insert(code.plugin.end(), data.begin(), data.end());
  ASSERT_FALSE(code.plugin.empty());
  ASSERT_FALSE(code.sdk.empty());
  const std::pair<const std::vector<Use>*, const CatalogueSet*> pairs[] = {{&code.plugin, &sets[0]},
                                                                           {&code.sdk, &sets[1]}};
  for (const auto& [uses, set] : pairs) {
    for (const Catalogue& c : set->catalogues) {
      std::set<std::string> held;
      for (const Message& m : c.messages) held.insert(m.id);
      for (const Use& use : *uses) {
        if (kNotInAnyCatalogue.count(use.id) == 0 && held.count(use.id) == 0) {
          ADD_FAILURE() << use.where << ": " << testing::PrintToString(use.id) << " is not in the "
                        << set->name << " catalogue " << c.locale;
        }
      }
    }
  }
}

// Each file as FormatCatalogue writes its entries, with or without one line break after it:
// the layout that scripts/add-text keeps.
void AreInTheirWritersLayout(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    for (const Catalogue& c : set.catalogues) {
      const std::string formatted = platform::assets::FormatCatalogue(c.messages);
      EXPECT_TRUE(c.text == formatted || c.text == formatted + "\n")
          << set.name << " " << c.locale << " is not in the layout FormatCatalogue writes";
    }
  }
}

// Every check above.
void ExpectAccepted(const CatalogueSets& sets) {
  HoldTheSameIdsInByteOrderAndEnglishAsItself(sets);
  TranslationsKeepPlaceholdersVerbsAndEdges(sets);
  JapaneseAndChineseSetLatinTextOffWithABlank(sets);
  EachLocaleKeepsItsTerms(sets);
  GermanProgressLinesPutTheVerbSecond(sets);
  ShowFailedAlikeForThePlugInAndTheSdk(sets);
  HoldEveryIdTheCodeTranslates(sets);
  AreInTheirWritersLayout(sets);
}

// ---- Tests ----

TEST(CatalogueScan, FindsLiteralIdsAsTheCompilerReadsThem) {
  const std::string source = R"cc(
    // T("in a comment") is no call, /* nor T("this") */
    auto a = T("Plain");
    auto b = i18n::T("Listing under {{.AccountName}}...\n", {{"AccountName", name}});
    auto c =
        T("Split over "
          "two lines, with \"quotes\", a tab\t"  // and a comment
          "and \x41 \101 \u00e9");
    auto d = T(variable);
    auto e = Say("T(\"inside a text\")");
    auto f = T("Spaced");
    auto g = T(R"(raw\n)");
    auto h = T("Prefix" + suffix);
    auto i = NotT("Other"), j = TT("Other");
    auto k = R"x({"T("raw")": '"'})x" + L"T(\"wide\")" + 1'000 + '"';
    auto l = T("After them");
  )cc";
  std::vector<std::string> ids;
  std::vector<std::string> lines;
  for (const Use& use : ScanText(source, "f.cc")) {
    ids.push_back(use.id);
    lines.push_back(use.where);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{
                     "Plain", "Listing under {{.AccountName}}...\n",
                     "Split over two lines, with \"quotes\", a tab\tand A A \xc3\xa9", "Spaced",
                     "raw\\n", "After them"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"f.cc:3", "f.cc:4", "f.cc:6", "f.cc:11", "f.cc:12",
                                             "f.cc:16"}));
}

TEST(Catalogues, AreEmbeddedAsTheirSourcesSayOnePerLocale) {
  for (const CatalogueSet& set : Sets()) {
    SCOPED_TRACE(set.name);
    std::set<std::string> want_names;
    for (const Catalogue& c : set.catalogues) {
      const std::string path = set.asset_dir + c.locale + ".all.json";
      want_names.insert(path);
      auto embedded = set.table->Asset(path);
      ASSERT_TRUE(embedded.ok()) << embedded.error().message;
      std::vector<std::pair<std::string, std::string>> want, got;
      for (const Message& m : c.messages) want.emplace_back(m.id, m.translation);
      for (std::size_t i = 0; i < embedded->size(); ++i) {
        got.emplace_back((*embedded)[i].id, (*embedded)[i].translation);
      }
      EXPECT_TRUE(got == want) << path << " differs from its source";
    }
    auto names = set.table->AssetNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), want_names);
  }
}

TEST(Catalogues, HoldTheSameIdsInByteOrderAndEnglishAsItself) {
  HoldTheSameIdsInByteOrderAndEnglishAsItself(Sets());
}

TEST(Catalogues, TranslationsKeepPlaceholdersVerbsAndEdges) {
  TranslationsKeepPlaceholdersVerbsAndEdges(Sets());
}

TEST(Catalogues, JapaneseAndChineseSetLatinTextOffWithABlank) {
  JapaneseAndChineseSetLatinTextOffWithABlank(Sets());
}

TEST(Catalogues, EachLocaleKeepsItsTerms) { EachLocaleKeepsItsTerms(Sets()); }

TEST(Catalogues, GermanProgressLinesPutTheVerbSecond) {
  GermanProgressLinesPutTheVerbSecond(Sets());
}

TEST(Catalogues, ShowFailedAlikeForThePlugInAndTheSdk) {
  ShowFailedAlikeForThePlugInAndTheSdk(Sets());
}

TEST(Catalogues, HoldEveryIdTheCodeTranslates) { HoldEveryIdTheCodeTranslates(Sets()); }

TEST(Catalogues, AreInTheirWritersLayout) { AreInTheirWritersLayout(Sets()); }

// ---- scripts/add-text ----

// Copies of the sources' catalogue folders for the tool to change.
class AddText : public ::testing::Test {
 protected:
  static constexpr const char* kFolders[] = {"plugin/i18n/resources", "sdk/i18n/resources"};

  AddText() {
    for (const char* folder : kFolders) {
      fs::create_directories(copy.path() / folder);
      fs::copy(kSourceDir / folder, copy.path() / folder);
    }
  }

  // The tool run on the copy of `folder`.
  support::RunResult Add(const char* folder, std::vector<std::string> args) const {
    args.insert(args.begin(), (copy.path() / folder).string());
    return support::Run({.args = std::move(args)}, VELMORA_ADD_TEXT);
  }

  // Fails where a file of the copy differs from its source.
  void ExpectUnchanged() const {
    for (const CatalogueSet& set : Sets()) {
      for (const Catalogue& c : set.catalogues) {
        const fs::path file =
            copy.path() / fs::relative(set.dir, kSourceDir) / (c.locale + ".all.json");
        EXPECT_TRUE(support::ReadFile(file) == c.text) << file << " was changed";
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

TEST_F(AddText, PutsTheEntryInItsPlaceAndTheCataloguesPassEveryCheck) {
  const std::vector<std::string>* added[] = {&kPluginText, &kSdkText};
  for (std::size_t i = 0; i < std::size(kFolders); ++i) {
    const support::RunResult r = Add(kFolders[i], *added[i]);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
  }
  const CatalogueSets changed = LoadSets(copy.path());
  ExpectAccepted(changed);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const std::string& id = added[i]->front();
    std::map<std::string, std::string> texts = {{"en_US", id}};
    for (std::size_t k = 1; k < added[i]->size(); ++k) {
      const std::string& arg = (*added[i])[k];
      texts[arg.substr(0, arg.find('='))] = arg.substr(arg.find('=') + 1);
    }
    for (std::size_t j = 0; j < changed[i].catalogues.size(); ++j) {
      const Catalogue& before = Sets()[i].catalogues[j];
      const Catalogue& after = changed[i].catalogues[j];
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
  // The id and the translations of kPluginText (de_DE first, zh_Hant last), as `change` leaves
  // them.
  const auto args = [](std::string id,
                       const std::function<void(std::vector<std::string>&)>& change = nullptr) {
    std::vector<std::string> a(kPluginText);
    a[0] = std::move(id);
    if (change) change(a);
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
      {"no id", {}, 2, "usage: velmora-add-text FOLDER ID LOCALE=TRANSLATION...\n"},
      {"an empty id", args(""), 1, "velmora-add-text: the id is empty" + nothing},
      {"an id the catalogues hold", args("FAILED"), 1, "holds the id already" + nothing},
      {"a locale left out", args("New", [](auto& a) { a.pop_back(); }), 1,
       "velmora-add-text: no text for zh_Hant" + nothing},
      {"a locale given twice", args("New", [](auto& a) { a.push_back("de_DE=Neu"); }), 1,
       "velmora-add-text: de_DE is given twice" + nothing},
      {"the English text", args("New", [](auto& a) { a.push_back("en_US=New"); }), 1,
       "velmora-add-text: the en_US text is the id itself" + nothing},
      {"a locale without a catalogue", args("New", [](auto& a) { a.push_back("xx_XX=New"); }), 1,
       "has no catalogue for xx_XX" + nothing},
      {"an empty text", args("New", [](auto& a) { a[3] = "fr_FR="; }), 1,
       "velmora-add-text: the fr_FR text is empty" + nothing},
      {"a text that is no UTF-8", args("New", [](auto& a) { a[4] = "it_IT=Nuovo \xff"; }), 1,
       "velmora-add-text: the it_IT text is no UTF-8" + nothing},
      {"an id that is no UTF-8", args("New \xc3"), 1,
       "velmora-add-text: the id is no UTF-8" + nothing},
      {"no locale before the text", args("New", [](auto& a) { a[5] = "ja_JP"; }), 1,
       "velmora-add-text: \"ja_JP\" is no LOCALE=TEXT" + nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const support::RunResult r = Add(kFolders[0], c.args);
    EXPECT_EQ(r.exit_code, c.want_exit);
    EXPECT_TRUE(r.err.ends_with(c.want_err)) << r.err;
    EXPECT_EQ(r.out, "");
    ExpectUnchanged();
  }
}

// A file edited into another layout would be written anew whole: the tool leaves it to be put
// right first.
TEST_F(AddText, RefusesAFileInAnotherLayout) {
  const fs::path german = copy.path() / kFolders[1] / "de_DE.all.json";
  std::string text = support::ReadFile(german);
  text.replace(text.find("\n  {"), 4, "\n    {");
  support::WriteFile(german, text);
  const support::RunResult r = Add(kFolders[1], kSdkText);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "velmora-add-text: " + german.string() +
                       " is not in the catalogues' layout; nothing was changed\n");
  EXPECT_EQ(support::ReadFile(german), text);
}

}  // namespace
