// The plug-in's translate function: user texts are looked up under their English text, in the
// catalogue of the locale chosen once at start.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "plugin/i18n/detection/detection.h"
#include "sdk/i18n/store.h"

namespace plugin::i18n {

// The locales with a catalogue, in the order that decides ties of the choice.
inline constexpr std::array<std::string_view, 10> kSupportedLocales = {
    "de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

// Template fields: placeholder name ("AccountName" for "{{.AccountName}}") to its value.
using Fields = sdk::i18n::Fields;

// An id that the catalogue lacks comes back unchanged, placeholders unfilled; a found text gets
// its "{{.Name}}" placeholders filled ("<no value>" for a field that `fields` lacks).
std::string T(std::string_view id);
std::string T(std::string_view id, const Fields& fields);

// The start-up of both translate functions, in both modes and before anything is translated:
// the SDK's speaks en_US; the plug-in's speaks the locale chosen over the host configuration and
// the system. A configured locale without a catalogue stops the program: its error on standard
// error, exit code 2.
void InitAtStart();

// The locale choice: a configured locale (the host configuration's `Locale`, as stored) wins
// unchecked; else the detected locale, then its language, pick one of the ten; else en_US.
std::string DetermineLocale(std::string_view configured, const detection::Detector& detector);

// Loads the catalogue of DetermineLocale's choice and gives the translate function bound to it.
platform::Result<sdk::i18n::Translator> Init(std::string_view configured,
                                             const detection::Detector& detector);

// The first two characters of a locale name, "" when it is shorter.
std::string LangOfLocale(std::string_view locale);

// Replaces the function behind `T`; InitAtStart does it once.
void SetT(sdk::i18n::Translator translate);
// How many times SetT has replaced the function.
unsigned TranslatorChanges();

// Texts translated together once for many uses, such as the labels of the tables: what `make`
// gives, made again only when SetT has replaced the translate function since. What Get gives
// holds until a Get after the next SetT.
template <class V>
class Translated {
 public:
  explicit Translated(V (*make)()) : make_(make) {}
  const V& Get() {
    if (!value_ || made_for_ != TranslatorChanges()) {
      value_.emplace(make_());
      made_for_ = TranslatorChanges();
    }
    return *value_;
  }

 private:
  V (*make_)();
  std::optional<V> value_;
  unsigned made_for_ = 0;
};

}  // namespace plugin::i18n
