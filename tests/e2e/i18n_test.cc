// The locale is chosen once at start, in both modes, from the host configuration and the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/windows_program.h"
#include "support/catalogue.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// Points the home's host configuration at a folder of its own, holding `locale` ("" for none).
void ConfigureLocale(support::TempHome& home, const std::string& locale) {
  const fs::path config = home.path() / "config";
  fs::create_directories(config);
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(config);
  if (!locale.empty())
    support::WriteFile(config / "config.json", R"({"Locale":")" + locale + R"("})");
}

// `text` as the metadata document writes it within a string's quotes.
std::string Escaped(const std::string& text) {
  std::string json;
  for (char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json;
}

// The plug-in catalogue's text for `id` in `locale`, as the metadata document writes it.
std::string MetadataText(const std::string& locale, const std::string& id) {
  return '"' + Escaped(support::SourceText("plugin/i18n/resources", locale, id)) + '"';
}

// The plug-in catalogue of `locale`: id to translation.
std::map<std::string, std::string> PluginCatalogue(const std::string& locale) {
  std::map<std::string, std::string> catalogue;
  for (const auto& m : support::SourceCatalogue("plugin/i18n/resources", locale)) {
    catalogue[m.id] = m.translation;
  }
  return catalogue;
}

// A metadata document cut into the texts of its "Description" members (as written, escaped) and
// everything else.
struct Described {
  std::string skeleton;
  std::vector<std::string> descriptions;
};

Described SplitDescriptions(const std::string& json) {
  constexpr std::string_view kKey = "\"Description\":\"";
  Described d;
  std::size_t at = 0;
  for (std::size_t key; (key = json.find(kKey, at)) != std::string::npos;) {
    const std::size_t begin = key + kKey.size();
    std::size_t end = begin;
    while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
    d.skeleton += json.substr(at, begin - at);
    d.descriptions.push_back(json.substr(begin, end - begin));
    at = end;
  }
  d.skeleton += json.substr(at);
  return d;
}

TEST(Locale, EveryLocaleTranslatesEachDescriptionFlagTextAndHelpHeading) {
  const auto run = [](const std::string& locale, std::vector<std::string> args) {
    support::TempHome home;
    ConfigureLocale(home, locale);
    home.env["NIMBREL_CLI"] = "nimbrel";
    home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    home.env["LANG"] = "C";
    return home.Run(args);
  };
  const Described english = SplitDescriptions(run("en_US", {"SendMetadata"}).out);
  ASSERT_GT(english.descriptions.size(), 2u);
  const std::map<std::string, std::string> ids = PluginCatalogue("en_US");
  const std::string kNamespace = "Manage Nimbrel next generation Velmora (Beta)";

  for (const char* locale :
       {"de_DE", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"}) {
    SCOPED_TRACE(locale);
    const std::map<std::string, std::string> catalogue = PluginCatalogue(locale);
    auto r = run(locale, {"SendMetadata"});
    ASSERT_EQ(r.exit_code, 0);
    const Described got = SplitDescriptions(r.out);
    // Names, usage lines and every other member stay as they are in English.
    EXPECT_EQ(got.skeleton, english.skeleton);
    ASSERT_EQ(got.descriptions.size(), english.descriptions.size());
    for (std::size_t i = 0; i < got.descriptions.size(); ++i) {
      const std::string& en = english.descriptions[i];
      SCOPED_TRACE(en);
      // A text is its id, or an id ending in "--" followed by the name of the other flag.
      std::string id = en;
      for (const auto& [candidate, text] : ids) {
        if (candidate.ends_with("--") && en.starts_with(Escaped(text))) id = candidate;
      }
      ASSERT_EQ(ids.count(id), 1u) << "no catalogue id for this text";
      ASSERT_EQ(catalogue.count(id), 1u) << "no translation of this text";
      const std::string written_id = Escaped(ids.at(id));
      EXPECT_EQ(got.descriptions[i], Escaped(catalogue.at(id)) + en.substr(written_id.size()));
      if (en != kNamespace) {
        EXPECT_NE(got.descriptions[i], en) << "shown in English";
      }
    }

    auto help = run(locale, {"vpcs", "--help"});
    const auto t = [&](const char* id) { return catalogue.at(id); };
    EXPECT_EQ(help.out,
              t("NAME:") + "\nvpcs - " + t("List all VPCs") + "\n\n" + t("USAGE:") +
                  "\nnimbrel vx-ng vpcs [--resource-group-id RESOURCE_GROUP_ID] [--json]\n\n" +
                  t("OPTIONS:") + "\n   --resource-group-id value  " +
                  t("Filter by the ID of a resource group") + "\n   --json                     " +
                  t("Format output in JSON") + "\n\n");
    EXPECT_EQ(help.exit_code, 0);
  }
}

TEST(Locale, AConfiguredLocaleWithoutACatalogueStopsBeforeAnyOutput) {
  const std::vector<std::vector<std::string>> runs = {{"SendMetadata"}, {"vpcs"}, {}};
  for (const char* locale : {"fr-FR", "de_de", "xx", "en-US"}) {
    for (const auto& args : runs) {
      SCOPED_TRACE(std::string(locale) + " " + (args.empty() ? "(no arguments)" : args[0]));
      support::TempHome home;
      ConfigureLocale(home, locale);
      auto r = home.Run(args);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err,
                "Asset plugin/i18n/resources/" + std::string(locale) + ".all.json not found\n");
      EXPECT_EQ(r.exit_code, 2);
    }
  }
}

// The locale comes from the host's file: the message shows its controls written out, so that it
// can neither drive the terminal nor start a line of its own.
TEST(Locale, TheControlsOfALocaleWithoutACatalogueAreWrittenOut) {
  const std::vector<std::vector<std::string>> runs = {{"SendMetadata"}, {"vpcs"}};
  for (const e2e::Control& control : e2e::kControls) {
    for (const auto& args : runs) {
      SCOPED_TRACE(std::string(control.json) + " " + args[0]);
      support::TempHome home;
      ConfigureLocale(home, std::string("de_DE") + control.json + "X-Evil: 1");
      auto r = home.Run(args);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string("Asset plugin/i18n/resources/de_DE") + control.shown +
                           "X-Evil: 1.all.json not found\n");
      EXPECT_EQ(r.exit_code, 2);
    }
  }
}

TEST(Locale, TheMetadataSpeaksTheConfiguredElseTheSystemLocale) {
  struct Case {
    const char* configured;
    const char* lang;
    const char* lc_all;
    const char* want;
  };
  std::vector<Case> cases = {
      {"fr_FR", "de_DE.UTF-8", "", "fr_FR"},
      {"", "de_DE.UTF-8", "", "de_DE"},
      {"", "nl_NL.UTF-8", "", "en_US"},
      {"", "pt_PT.UTF-8", "", "pt_BR"},
      {"", "zh_TW.UTF-8", "", "zh_Hant"},
      {"", "zh_SG", "", "zh_Hans"},
      {"", "C", "", "en_US"},
      {"", "de_DE.UTF-8", "ja_JP.UTF-8", "ja_JP"},
      {"", "de_DE.UTF-8", "C", "en_US"},
  };
  for (const char* locale : {"de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR",
                             "zh_Hans", "zh_Hant"}) {
    cases.push_back({locale, "C", "", locale});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configured) + " | LANG=" + c.lang + " | LC_ALL=" + c.lc_all);
    // LANG is no Windows program's locale: Windows' own setting is, which Wine takes from the
    // LC_ALL that it is started with.
    if (e2e::WindowsProgram() && std::string(c.configured).empty() && !*c.lc_all) continue;
    support::TempHome home;
    ConfigureLocale(home, c.configured);
    home.env["LANG"] = c.lang;
    home.env.erase("LC_MESSAGES");
    if (*c.lc_all) {
      home.env["LC_ALL"] = c.lc_all;
    } else {
      home.env.erase("LC_ALL");
    }
    auto r = home.Run({"SendMetadata"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* id : {"List all VPCs", "Format output in JSON",
                           "Manage Nimbrel next generation Velmora (Beta)"}) {
      EXPECT_NE(r.out.find("\"Description\":" + MetadataText(c.want, id)), std::string::npos) << id;
    }
  }
}

TEST(Locale, TheSdkTextsFollowOnlyTheConfiguredLocale) {
  struct Case {
    const char* configured;
    const char* lang;
    const char* want_sdk;
    const char* want_plugin;
  };
  const Case cases[] = {
      {"de_DE", "en_US.UTF-8", "de_DE", "de_DE"},
      {"", "de_DE.UTF-8", "en_US", "de_DE"},
      {"ja_JP", "de_DE.UTF-8", "ja_JP", "ja_JP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configured) + " | LANG=" + c.lang);
    if (e2e::WindowsProgram() && std::string(c.configured).empty()) continue;  // as above
    support::TempHome home;
    ConfigureLocale(home, c.configured);
    home.env["LANG"] = c.lang;
    // A trace file that cannot be made: the SDK says so on standard error before the command runs.
    const std::string trace = (home.path() / "missing" / "t.log").string();
    home.env["NIMBREL_TRACE"] = trace;
    auto r = home.Run({"help", "vpcs"});
    EXPECT_EQ(r.exit_code, 0);
    std::string sdk = support::SourceText("sdk/i18n/resources", c.want_sdk,
                                          "An error occurred when creating log file '{{.Path}}':\n"
                                          "{{.Error}}\n\n");
    sdk = sdk.substr(0, sdk.find("{{.Error}}"));
    sdk.replace(sdk.find("{{.Path}}"), 9, trace);
    EXPECT_EQ(r.err.substr(0, sdk.size()), sdk);
    EXPECT_NE(
        r.out.find(support::SourceText("plugin/i18n/resources", c.want_plugin, "List all VPCs")),
        std::string::npos)
        << r.out;
  }
}

}  // namespace
