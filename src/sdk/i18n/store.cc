#include "sdk/i18n/store.h"

#include <map>

namespace sdk::i18n {

namespace {

using Catalogue = std::map<std::string, std::string, std::less<>>;

std::map<std::string, Catalogue, std::less<>>& Store() {
  static std::map<std::string, Catalogue, std::less<>> store;
  return store;
}

constexpr std::string_view kCatalogueSuffix = ".all.json";

}  // namespace

void AddMessages(std::string_view locale, std::span<const platform::assets::Message> messages) {
  auto it = Store().find(locale);
  if (it == Store().end()) it = Store().emplace(std::string(locale), Catalogue()).first;
  for (const platform::assets::Message& message : messages) {
    // An empty text would only ever give the id back, so it is not worth keeping.
    if (!message.translation.empty()) it->second[message.id] = message.translation;
  }
}

std::string CataloguePath(std::string_view dir, std::string_view locale) {
  return std::string(dir) + "/" + std::string(locale) + std::string(kCatalogueSuffix);
}

std::string LocaleOfPath(std::string_view path) {
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (name.ends_with(kCatalogueSuffix)) name.remove_suffix(kCatalogueSuffix.size());
  return std::string(name);
}

std::string Translator::operator()(std::string_view id) const { return (*this)(id, Fields()); }

std::string Translator::operator()(std::string_view id, const Fields& fields) const {
  auto catalogue = Store().find(locale_);
  if (catalogue == Store().end()) return std::string(id);
  auto text = catalogue->second.find(id);
  if (text == catalogue->second.end()) return std::string(id);
  if (text->second.find("{{") == std::string::npos) return text->second;
  std::string filled = platform::text::Fill(text->second, fields);
  return filled.empty() ? std::string(id) : filled;
}

}  // namespace sdk::i18n
