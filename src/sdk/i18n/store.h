// The one process-wide catalogue store, filled by the SDK's and the plug-in's translation set-ups,
// and the translate function bound to one of its locales.
#pragma once

#include <string>
#include <string_view>

#include "platform/assets/assets.h"
#include "platform/text/template.h"

namespace sdk::i18n {

using Fields = platform::text::Fields;

// Adds a catalogue under `locale`: its texts take the place of those that catalogues added before
// give for the same ids. Adding a catalogue again moves it to the front.
void AddCatalogue(std::string_view locale, const platform::assets::Catalogue& catalogue);

// The asset path of the catalogue of `locale` in the folder `dir`: "dir/<locale>.all.json".
std::string CataloguePath(std::string_view dir, std::string_view locale);

// The locale of a catalogue at `path`: its file name less ".all.json" ("de_DE" for
// "plugin/i18n/resources/de_DE.all.json").
std::string LocaleOfPath(std::string_view path);

// Translates through the store's catalogue of one locale. An id that the catalogue lacks comes
// back unchanged, its placeholders unfilled; a found text has its "{{.Name}}" placeholders filled
// from the fields ("<no value>" for a missing one); an empty result gives the id.
class Translator {
 public:
  explicit Translator(std::string locale) : locale_(std::move(locale)) {}

  std::string operator()(std::string_view id) const;
  std::string operator()(std::string_view id, const Fields& fields) const;
  const std::string& locale() const { return locale_; }

 private:
  std::string locale_;
};

}  // namespace sdk::i18n
