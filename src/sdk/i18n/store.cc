/*
 * Keeps the loaded catalogues by locale and looks texts up in them. AddCatalogue puts the newest
 * at the front, and a Translator reads its locale's list afresh on each call, so a catalogue added
 * later also reaches translators that already exist. The store has no lock, so adding must not
 * overlap with lookups.
 */
#include "sdk/i18n/store.h"

#include <map>
#include <vector>

namespace sdk::i18n {

namespace {

using platform::assets::Catalogue;

// The catalogues of each locale, the last added first: lookups read them in that order.
std::map<std::string, std::vector<Catalogue>, std::less<>>& Store() {
  static std::map<std::string, std::vector<Catalogue>, std::less<>> store;
  return store;
}

constexpr std::string_view kCatalogueSuffix = ".all.json";

}  // namespace

void AddCatalogue(std::string_view locale, const Catalogue& catalogue) {
  auto it = Store().find(locale);
  if (it == Store().end()) it = Store().try_emplace(std::string(locale)).first;
  std::vector<Catalogue>& catalogues = it->second;
  // Removing an equal catalogue first keeps repeated loads from growing the list.
  std::erase_if(catalogues, [&](const Catalogue& added) { return added.SameAs(catalogue); });
  catalogues.insert(catalogues.begin(), catalogue);
}

std::string CataloguePath(std::string_view dir, std::string_view locale) {
  return std::string(dir) + "/" + std::string(locale) + std::string(kCatalogueSuffix);
}

std::string LocaleOfPath(std::string_view path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (name.ends_with(kCatalogueSuffix)) name.remove_suffix(kCatalogueSuffix.size());
  return std::string(name);
}

std::string Translator::operator()(std::string_view id) const { return (*this)(id, Fields()); }

std::string Translator::operator()(std::string_view id, const Fields& fields) const {
  auto catalogues = Store().find(locale_);
  if (catalogues == Store().end()) return std::string(id);
  for (const Catalogue& catalogue : catalogues->second) {
    const std::string_view text = catalogue.Find(id);
    // An empty text counts as absent, so an older catalogue may still supply the id.
    if (text.empty()) continue;
    if (text.find("{{") == std::string_view::npos) return std::string(text);
    std::string filled = platform::text::Fill(text, fields);
    return filled.empty() ? std::string(id) : filled;
  }
  return std::string(id);
}

}  // namespace sdk::i18n
