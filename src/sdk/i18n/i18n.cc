/*
 * Picks a translation catalogue for a list of locale sources and holds the process-wide translator
 * that T speaks through. FindTranslator splits each source into tags, matches them by prefix
 * against the asset table's locale keys, loads the first match into the store and returns a
 * translator bound to it. InitAtStart has to load the en_US catalogue first, because the en_US
 * fallback is returned without loading anything. The current translator has no lock, so SetT must
 * not overlap with calls of T.
 */
#include "sdk/i18n/i18n.h"

#include <algorithm>
#include <vector>

#include "platform/os/process.h"
#include "platform/terminal/terminal.h"
#include "sdk/resources/resources.h"

namespace sdk::i18n {

namespace {

constexpr std::string_view kDefaultLocale = "en_US";
constexpr std::string_view kResourcesDir = "i18n/resources";

// Built on first use, so T can be called even while other files' globals are being initialized;
// until a catalogue is loaded it returns the ids.
Translator& Current() {
  static Translator current{std::string(kDefaultLocale)};
  return current;
}

std::string_view LanguageOf(std::string_view tag) { return tag.substr(0, tag.find('-')); }

// The language tags of a source ("de_DE.UTF-8" gives de-de). Only a language that one of the
// catalogues speaks can ever match a key, so any other piece (xx, UTF-8, q=0.9) is dropped.
std::vector<std::string> LanguageTags(std::string_view source,
                                      const std::map<std::string, std::string>& locales) {
  std::vector<std::string> tags;
  std::size_t begin = 0;
  // "fr;q=0.9,de" is cut into "fr", "q=0", "9" and "de". For the last piece end is the source's
  // size, so begin becomes size + 1 and the loop stops; an empty piece after a final separator is
  // dropped below.
  while (begin <= source.size()) {
    std::size_t end = source.find_first_of(",;.", begin);
    if (end == std::string_view::npos) end = source.size();
    std::string tag =
        normalizeLocale(platform::terminal::TrimSpace(source.substr(begin, end - begin)));
    const bool known = std::any_of(locales.begin(), locales.end(), [&](const auto& entry) {
      return !tag.empty() && LanguageOf(entry.first) == LanguageOf(tag);
    });
    if (known) tags.push_back(std::move(tag));
    begin = end + 1;
  }
  return tags;
}

// The catalogues are named by script; regions that write one of them are mapped to it.
std::string MapChineseRegion(const std::string& tag) {
  if (tag == "zh-cn" || tag == "zh-sg") return "zh-hans";
  if (tag == "zh-hk" || tag == "zh-tw") return "zh-hant";
  return tag;
}

// The leading parts of a tag, longest first: de-at gives de-at and de.
std::vector<std::string> Candidates(const std::string& tag) {
  std::vector<std::string> candidates;
  std::size_t end = tag.size();
  // For "de-at" end goes from 5 to 2 and then to npos. The test for 0 keeps end - 1 from wrapping
  // when a tag begins with a hyphen.
  while (end != std::string::npos && end > 0) {
    candidates.push_back(tag.substr(0, end));
    end = tag.rfind('-', end - 1);
  }
  return candidates;
}

}  // namespace

std::string T(std::string_view id) { return Current()(id); }
std::string T(std::string_view id, const Fields& fields) { return Current()(id, fields); }

void SetT(Translator translate) { Current() = std::move(translate); }

std::string normalizeLocale(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::map<std::string, std::string> supportedLocales(const platform::assets::Table& table) {
  std::map<std::string, std::string> locales;
  for (std::string& path : table.AssetNames()) {
    // When two paths give the same key, the first one listed stays.
    locales.emplace(normalizeLocale(LocaleOfPath(path)), std::move(path));
  }
  return locales;
}

platform::Result<void> loadAsset(const platform::assets::Table& table, std::string_view path) {
  auto catalogue = table.Asset(path);
  if (!catalogue) {
    return platform::MakeError("Could not load asset '" + std::string(path) +
                               "': " + catalogue.error().message);
  }
  AddCatalogue(LocaleOfPath(path), *catalogue);
  return {};
}

platform::Result<Translator> FindTranslator(const platform::assets::Table& table,
                                            std::span<const std::string_view> sources) {
  Translator fallback{std::string(kDefaultLocale)};
  const std::map<std::string, std::string> locales = supportedLocales(table);
  for (std::string_view source : sources) {
    if (source.empty()) continue;
    // Returns without loading, relying on InitAtStart having put this catalogue in the store.
    if (source == kDefaultLocale) return fallback;
    for (const std::string& tag : LanguageTags(source, locales)) {
      for (const std::string& candidate : Candidates(MapChineseRegion(tag))) {
        // The keys that begin with the candidate sit together, from its lower bound on.
        auto it = locales.lower_bound(candidate);
        // If the first key not less than the candidate does not begin with it, no key does. With
        // only "de-de" present, "de-at" finds nothing and the next candidate "de" finds "de-de".
        if (it == locales.end() || !it->first.starts_with(candidate)) continue;
        // A catalogue that matches but fails to load ends the search; later sources are not tried.
        if (auto loaded = loadAsset(table, it->second); !loaded) return loaded.error();
        // The translator takes the path's spelling ("de_DE"), not the normalized key, since
        // loadAsset files the catalogue under that name.
        return Translator(LocaleOfPath(it->second));
      }
    }
  }
  return fallback;
}

Translator Tfunc(std::initializer_list<std::string_view> sources) {
  auto translate = FindTranslator(resources::Table(), std::span(sources.begin(), sources.size()));
  // The value is taken below without another test, so this relies on Stop not returning.
  if (!translate) platform::os::Stop(translate.error().message);
  return std::move(translate).value();
}

void InitAtStart() {
  const std::string path = CataloguePath(kResourcesDir, kDefaultLocale);
  if (auto loaded = loadAsset(resources::Table(), path); !loaded) {
    platform::os::Stop(loaded.error().message);
  }
  SetT(Tfunc({kDefaultLocale}));
}

}  // namespace sdk::i18n
