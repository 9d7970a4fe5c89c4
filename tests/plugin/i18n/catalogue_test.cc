// The catalogues against their rules and against the code that translates through them.
//
// How the code passes its ids, so that this test can find them all:
// - A literal id is the first argument of a call of a function named `T` (`T("...")`,
//   `i18n::T("...", fields)`), found as support/literal_scan.h reads the sources.
// - An id that is held in data and translated later (command descriptions, flag texts) is reached
//   through the table that holds it, which `CodeIds` below reads.
// - Table labels are literal calls too: each handler package translates its labels in one place,
//   its `Labels::Get`, and its tables name the members of that record.
// - A file may keep ids in a table of its own and translate them later: kTablesOfIds names it, and
//   each of its literals counts as an id it uses.
// - Code under src/sdk/ translates through the SDK's catalogues, all other code through the
//   plug-in's.
// An id built at run time cannot be checked here; the code never builds one.
//
// Catalogues.* read the files and the sources at run time: a changed translation needs no rebuild
// of this binary. CatalogueTables.* check the tables built into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugin/i18n/catalogue_sets.h"
#include "plugin/metadata/zu/commands.h"
#include "plugin/resources/resources.h"
#include "sdk/resources/resources.h"
#include "support/literal_scan.h"
#include "support/run.h"

namespace {

using namespace catalogues;

// Texts that the code translates although no catalogue holds them, so that every locale shows
// them in English.
const std::set<std::string> kNotInAnyCatalogue = {"Invalid grant type: "};

// Ids that a catalogue holds though no code translates them, each with the reason.
const std::map<std::string, std::string> kHeldUnused = {
    {"An error occurred while dumping request:\n{{.Error}}\n", "the trace's dump that fails"},
    {"An error occurred while dumping response:\n{{.Error}}\n", "the trace's dump that fails"},
};

// Files of the sources that keep ids in a table and translate them later, so that no call names
// them: the prompt's hints, in its `Refusal`s.
const char* const kTablesOfIds[] = {"sdk/cirrane/terminal/prompt.cc"};

// The set that serves a file of the sources: the plug-in's, 0, or the SDK's, 1, as in Sets().
std::size_t SetOf(const std::string& file) { return file.starts_with("sdk/") ? 1 : 0; }

struct Use {
  std::string id;
  std::string where;
};

// Every id the code translates, split by the catalogue set that serves it: the plug-in's first,
// then the SDK's, as in Sets().
std::vector<std::vector<Use>> CodeIds() {
  std::vector<std::vector<Use>> ids(2);
  for (const support::Literal& call : support::ScanLiteralCallsBelow(kSourceDir, "T")) {
    ids[SetOf(call.file)].push_back({call.text, call.Where()});
  }
  // The plug-in ids held in data tables.
  for (const auto& entry : plugin::metadata::zu::CommandEntries()) {
    const std::string where = "command " + std::string(entry.name);
    ids[0].push_back({std::string(entry.description), where});
    for (const auto& flag : entry.flags) {
      ids[0].push_back({std::string(flag.usage), where + " flag " + std::string(flag.name)});
    }
  }
  return ids;
}

TEST(CatalogueTables, EqualTheirSourcesOnePerLocale) {
  const std::pair<const platform::assets::Table*, std::string> tables[] = {
      {&plugin::resources::Table(), "plugin/i18n/resources/"},
      {&sdk::resources::Table(), "i18n/resources/"}};
  ASSERT_EQ(Sets().size(), std::size(tables));
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    const auto& [table, asset_dir] = tables[i];
    SCOPED_TRACE(Sets()[i].name);
    std::set<std::string> want_names;
    for (const File& f : Sets()[i].files) {
      const std::string path = asset_dir + f.locale + ".all.json";
      want_names.insert(path);
      auto embedded = table->Asset(path);
      ASSERT_TRUE(embedded.ok()) << embedded.error().message;
      std::vector<std::pair<std::string, std::string>> want, got;
      for (const Message& m : f.messages) want.emplace_back(m.id, m.translation);
      for (std::size_t k = 0; k < embedded->size(); ++k) {
        got.emplace_back((*embedded)[k].id, (*embedded)[k].translation);
      }
      EXPECT_TRUE(got == want) << path << " differs from its source; rebuild";
    }
    auto names = table->AssetNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), want_names);
  }
}

TEST(Catalogues, HoldTheSameIdsInByteOrderAndEnglishAsItself) {
  HoldTheSameIdsInByteOrderAndEnglishAsItself(Sets());
}

TEST(Catalogues, KeepTheRulesOfATranslation) { KeepTheRulesOfATranslation(Sets()); }

TEST(Catalogues, GiveEveryRuleOfAWordATextToHold) { GiveEveryRuleOfAWordATextToHold(Sets()); }

TEST(Catalogues, AreInTheirWritersLayout) { AreInTheirWritersLayout(Sets()); }

TEST(Catalogues, HoldEveryIdTheCodeTranslates) {
  const auto code = CodeIds();
  for (std::size_t i = 0; i < code.size(); ++i) {
    const CatalogueSet& set = Sets()[i];
    ASSERT_FALSE(code[i].empty()) << set.name;
    for (const File& f : set.files) {
      std::set<std::string> held;
      for (const Message& m : f.messages) held.insert(m.id);
      for (const Use& use : code[i]) {
        if (kNotInAnyCatalogue.count(use.id) == 0 && held.count(use.id) == 0) {
          ADD_FAILURE() << use.where << ": " << testing::PrintToString(use.id) << " is not in the "
                        << set.name << " catalogue " << f.locale;
        }
      }
    }
  }
}

// An entry that no code translates is a text the program can never show, left behind when its
// code changed, unless kHeldUnused says why it stays; an id of kNotInAnyCatalogue is one the code
// translates and no catalogue holds; and a file of kTablesOfIds gives some id that no call does.
TEST(Catalogues, HoldNoIdTheCodeLeavesUnused) {
  const auto code = CodeIds();
  std::vector<std::set<std::string>> calls(code.size()), held(code.size());
  for (std::size_t i = 0; i < code.size(); ++i) {
    for (const Use& use : code[i]) calls[i].insert(use.id);
    for (const Message& m : Sets()[i].Of("en_US").messages) held[i].insert(m.id);
  }
  std::vector<std::set<std::string>> used = calls;
  for (const std::string file : kTablesOfIds) {
    const std::size_t i = SetOf(file);
    bool gives = false;
    for (const support::Literal& literal :
         support::ScanStringLiterals(support::ReadFile(kSourceDir / file), file)) {
      gives |= held[i].count(literal.text) > 0 && calls[i].count(literal.text) == 0;
      used[i].insert(literal.text);
    }
    EXPECT_TRUE(gives) << file << " gives no id that no call gives: take it out of kTablesOfIds";
  }
  for (std::size_t i = 0; i < code.size(); ++i) {
    for (const std::string& id : held[i]) {
      EXPECT_NE(used[i].count(id) > 0, kHeldUnused.count(id) > 0)
          << Sets()[i].name << ": " << testing::PrintToString(id)
          << (used[i].count(id) ? " is translated: take it out of kHeldUnused"
                                : " is translated by no code");
      EXPECT_EQ(kNotInAnyCatalogue.count(id), 0u)
          << Sets()[i].name << " holds " << testing::PrintToString(id) << " of kNotInAnyCatalogue";
    }
  }
  for (const auto& [id, why] : kHeldUnused) {
    const bool kept =
        std::any_of(held.begin(), held.end(), [&](const auto& ids) { return ids.count(id) > 0; });
    EXPECT_TRUE(kept) << "no catalogue holds " << testing::PrintToString(id) << " of kHeldUnused";
  }
  for (const std::string& id : kNotInAnyCatalogue) {
    const bool translated =
        std::any_of(calls.begin(), calls.end(), [&](const auto& ids) { return ids.count(id) > 0; });
    EXPECT_TRUE(translated) << "no code translates " << testing::PrintToString(id)
                            << " of kNotInAnyCatalogue";
  }
}

}  // namespace
