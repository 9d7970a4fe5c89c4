// The SDK's own translate function. It speaks en_US from the start; the plug-in runtime switches
// it to the locale configured in the host before it runs a command. The system's locale plays no
// part here.
#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets/assets.h"
#include "sdk/i18n/store.h"

namespace sdk::i18n {

// Translates through the function set last (en_US until then).
std::string T(std::string_view id);
std::string T(std::string_view id, const Fields& fields);

// Replaces the function behind `T`; every later SDK text follows it.
void SetT(Translator translate);

// The translate function for the first source that one of the SDK's catalogues serves, loading
// that catalogue; en_US when none does. A catalogue that cannot be loaded stops the program
// (its text on standard error, exit code 2), which a sound build never sees.
Translator Tfunc(std::initializer_list<std::string_view> sources);

// Loads the en_US catalogue and sets `T` to it. Called once at start, in both modes.
void InitAtStart();

// The parts of Tfunc, over any asset table.
platform::Result<Translator> FindTranslator(const platform::assets::Table& table,
                                            std::span<const std::string_view> sources);
// Adds the catalogue at `path` to the store; fails for a path the table lacks.
platform::Result<void> loadAsset(const platform::assets::Table& table, std::string_view path);
// Locale key ("de-de") to asset path, for every path of the table.
std::map<std::string, std::string> supportedLocales(const platform::assets::Table& table);
// Every "_" becomes "-", then lower case: "zh_Hans" gives "zh-hans".
std::string normalizeLocale(std::string_view name);

}  // namespace sdk::i18n
