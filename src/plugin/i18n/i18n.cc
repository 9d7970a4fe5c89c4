/*
 * Chooses a locale, registers its catalogue with the SDK and holds the one translate function
 * behind T. DetermineLocale settles the name, loadFromAsset loads the catalogue, and Init returns
 * a Translator without installing it, so the caller still has to pass it to SetT. Until that
 * happens T answers through a Translator for en_US. The Translator and the change count are shared
 * by the whole program and carry no lock, so SetT must not run while another thread translates.
 */
#include "plugin/i18n/i18n.h"

#include "plugin/resources/resources.h"
#include "sdk/i18n/i18n.h"

namespace plugin::i18n {

namespace {

constexpr std::string_view kDefaultLocale = "en_US";
constexpr std::string_view kResourcesDir = "plugin/i18n/resources";

struct Alias {
  std::string_view name;
  std::string_view locale;
};
constexpr Alias kChineseAliases[] = {
    {"zh_cn", "zh_Hans"}, {"zh_sg", "zh_Hans"}, {"zh_hk", "zh_Hant"}, {"zh_tw", "zh_Hant"}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The locale with a catalogue that `detected` names, its first "-" read as "_" and letter case
// ignored; a Chinese region gives the catalogue of its script.
std::string_view supportedLocale(std::string_view detected) {
  std::string normalized(detected);
  if (auto dash = normalized.find('-'); dash != std::string::npos) normalized[dash] = '_';
  normalized = Lower(normalized);
  for (std::string_view locale : kSupportedLocales) {
    if (Lower(locale) == normalized) return locale;
  }
  // A region name gets here because it equals no supported locale: "zh-TW" has become "zh_tw",
  // which the alias turns into "zh_Hant".
  for (const Alias& alias : kChineseAliases) {
    if (alias.name == normalized) return alias.locale;
  }
  return {};
}

// The first locale whose first two letters are `language` (in any letter case), which must have
// exactly two.
std::string_view defaultLocaleForLang(std::string_view language) {
  const std::string lang = Lower(language);
  if (lang.size() != 2) return {};
  for (std::string_view locale : kSupportedLocales) {
    // The first match wins, so a bare "zh" gives zh_Hans, listed before zh_Hant.
    if (LangOfLocale(locale) == lang) return locale;
  }
  return {};
}

platform::Result<void> loadFromAsset(std::string_view locale) {
  auto catalogue = resources::Table().Asset(sdk::i18n::CataloguePath(kResourcesDir, locale));
  if (!catalogue) return catalogue.error();
  sdk::i18n::AddCatalogue(locale, *catalogue);
  return {};
}

sdk::i18n::Translator& Current() {
  static sdk::i18n::Translator current{std::string(kDefaultLocale)};
  return current;
}

unsigned& Changes() {
  static unsigned changes = 0;
  return changes;
}

}  // namespace

void SetT(sdk::i18n::Translator translate) {
  Current() = std::move(translate);
  // Translated compares this count with the one it stored; without the step it would go on serving
  // texts of the replaced function.
  ++Changes();
}

unsigned TranslatorChanges() { return Changes(); }

std::string T(std::string_view id) { return Current()(id); }
std::string T(std::string_view id, const Fields& fields) { return Current()(id, fields); }

std::string LangOfLocale(std::string_view locale) {
  return locale.size() < 2 ? std::string() : std::string(locale.substr(0, 2));
}

std::string DetermineLocale(std::string_view configured, const detection::Detector& detector) {
  if (!configured.empty()) return std::string(configured);
  if (auto locale = supportedLocale(detector.DetectLocale()); !locale.empty()) {
    return std::string(locale);
  }
  if (auto locale = defaultLocaleForLang(detector.DetectLanguage()); !locale.empty()) {
    return std::string(locale);
  }
  return std::string(kDefaultLocale);
}

platform::Result<sdk::i18n::Translator> Init(std::string_view configured,
                                             const detection::Detector& detector) {
  std::string locale = DetermineLocale(configured, detector);
  // A configured name arrives unchecked, so one without a catalogue becomes an error here instead
  // of falling back to en_US.
  if (auto loaded = loadFromAsset(locale); !loaded) return loaded.error();
  return sdk::i18n::Translator(std::move(locale));
}

}  // namespace plugin::i18n
