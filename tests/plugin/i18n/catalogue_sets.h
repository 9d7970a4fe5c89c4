// The plug-in's and the SDK's catalogues as files, and the rules each set is held to, for the
// catalogue tests and for the tests of velmora-add-text, which hold the catalogues it writes to
// the same rules. The files are read at run time, so that a changed translation is checked
// without a rebuild.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/catalogue.h"
#include "plugin/i18n/i18n.h"
#include "tools/catalogue/folder.h"
#include "tools/catalogue/rules.h"

namespace catalogues {

namespace fs = std::filesystem;
using platform::assets::Message;
using tools::catalogue::File;

inline const fs::path kSourceDir = fs::path(VELMORA_SOURCE_DIR) / "src";

struct CatalogueSet {
  std::string name;
  fs::path dir;             // relative to the sources' root
  std::vector<File> files;  // one per supported locale, in their order

  const File& Of(std::string_view locale) const {
    return *std::find_if(files.begin(), files.end(),
                         [&](const File& f) { return f.locale == locale; });
  }
};

// The set in `root`/`dir`: a file of each supported locale and of no other.
inline CatalogueSet Load(std::string name, const fs::path& root, const fs::path& dir) {
  CatalogueSet set{std::move(name), dir, {}};
  auto read = tools::catalogue::ReadFolder((root / dir).string());
  if (!read) ADD_FAILURE() << read.error().message;
  std::vector<File> found = read ? std::move(read).value() : std::vector<File>{};
  for (std::string_view locale : plugin::i18n::kSupportedLocales) {
    auto it =
        std::find_if(found.begin(), found.end(), [&](const File& f) { return f.locale == locale; });
    if (it == found.end()) {
      if (read) ADD_FAILURE() << root / dir << " lacks the catalogue of " << locale;
      set.files.push_back(File{.locale = std::string(locale)});
    } else {
      set.files.push_back(std::move(*it));
      found.erase(it);
    }
  }
  for (const File& f : found) ADD_FAILURE() << f.path << " is of no supported locale";
  return set;
}

using CatalogueSets = std::vector<CatalogueSet>;

// The plug-in's set, then the SDK's, from the folders below `root` that the sources keep them in.
inline CatalogueSets LoadSets(const fs::path& root) {
  return {Load("plug-in", root, "plugin/i18n/resources"), Load("SDK", root, "sdk/i18n/resources")};
}

// The sets of the source tree.
inline const CatalogueSets& Sets() {
  static const CatalogueSets sets = LoadSets(kSourceDir);
  return sets;
}

inline void HoldTheSameIdsInByteOrderAndEnglishAsItself(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    std::vector<std::string> want;
    for (const Message& m : set.Of("en_US").messages) {
      EXPECT_EQ(m.translation, m.id) << set.name << " en_US";
      want.push_back(m.id);
    }
    for (const File& f : set.files) {
      SCOPED_TRACE(set.name + " " + f.locale);
      std::vector<std::string> ids;
      for (const Message& m : f.messages) ids.push_back(m.id);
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

// Every entry of every file against the rules of one text (tools/catalogue/rules.h), each with
// its id's translation in the other set of its locale.
inline void KeepTheRulesOfATranslation(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    for (const File& f : set.files) {
      std::map<std::string_view, std::string_view> other;
      for (const CatalogueSet& o : sets) {
        if (&o == &set) continue;
        for (const Message& m : o.Of(f.locale).messages) other.emplace(m.id, m.translation);
      }
      for (const Message& m : f.messages) {
        tools::catalogue::Text text{.locale = f.locale, .id = m.id, .translation = m.translation};
        if (auto it = other.find(m.id); it != other.end()) text.other_set = it->second;
        for (const std::string& fault : tools::catalogue::Faults(text)) {
          ADD_FAILURE() << set.name << " " << f.locale << ": " << testing::PrintToString(m.id)
                        << " -> " << testing::PrintToString(m.translation) << " " << fault;
        }
      }
    }
  }
}

// Each rule of a word meets at least one text, so that none is left standing unchecked by an id
// that was reworded or removed: every locale term, the German progress line, and each id that
// reads alike in both sets, which both sets of every locale hold.
inline void GiveEveryRuleOfAWordATextToHold(const CatalogueSets& sets) {
  std::map<const tools::catalogue::Term*, int> named;
  int progress_lines = 0;
  for (const CatalogueSet& set : sets) {
    for (const File& f : set.files) {
      for (const Message& m : f.messages) {
        for (const auto* term : tools::catalogue::TermsOf(f.locale, m.id)) ++named[term];
        if (f.locale == "de_DE" && tools::catalogue::IsProgressLine(m.id)) ++progress_lines;
      }
    }
  }
  for (const tools::catalogue::Term& t : tools::catalogue::Terms()) {
    EXPECT_GT(named[&t], 0) << t.locale << " " << t.english << ": no id names it";
  }
  EXPECT_GT(progress_lines, 0) << "no German progress line";
  for (std::string_view id : tools::catalogue::IdsAlikeInBothSets()) {
    for (const CatalogueSet& set : sets) {
      for (const File& f : set.files) {
        const bool held = std::any_of(f.messages.begin(), f.messages.end(),
                                      [&](const Message& m) { return m.id == id; });
        EXPECT_TRUE(held) << set.name << " " << f.locale << " lacks " << id;
      }
    }
  }
}

// Each file as FormatCatalogue writes its entries, with or without one line break after it:
// the layout that scripts/add-text keeps.
inline void AreInTheirWritersLayout(const CatalogueSets& sets) {
  for (const CatalogueSet& set : sets) {
    for (const File& f : set.files) {
      EXPECT_TRUE(tools::catalogue::InLayout(f))
          << set.name << " " << f.locale << " is not in the layout FormatCatalogue writes";
    }
  }
}

// Every rule of the files themselves; what the code translates is the catalogue tests' own.
inline void ExpectAccepted(const CatalogueSets& sets) {
  HoldTheSameIdsInByteOrderAndEnglishAsItself(sets);
  KeepTheRulesOfATranslation(sets);
  GiveEveryRuleOfAWordATextToHold(sets);
  AreInTheirWritersLayout(sets);
}

}  // namespace catalogues
