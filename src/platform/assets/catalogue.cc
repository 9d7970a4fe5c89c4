/*
 * Turns a translation catalogue from JSON text into id and translation pairs and back. Parsing
 * builds the whole document through a SAX handler that keeps its own error text, then checks the
 * entries in order and stops at the first bad one, so a caller gets the full list or an error.
 * Formatting writes the pairs as given, without checks.
 */
#include "platform/assets/catalogue.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/json/parse.h"
#include "platform/json/writer.h"

namespace platform::assets {

namespace {

// Builds the document, keeping the parser's error without the input's bytes it quotes.
class DocumentReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  // False turns off the base parser's exceptions. text_ only views the input, which must outlive
  // the reader.
  DocumentReader(std::string_view text, nlohmann::json& document)
      : json_sax_dom_parser(document, false), text_(text) {}
  // This hides the base's function and does not override it: sax_parse is a template on the
  // handler's type and so calls this one. Returning false ends the parse.
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    error_ = json::detail::ParseErrorText(text_, position, token, e.what());
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  std::string_view text_;
  std::string error_;
};

Result<std::string> TextMember(const nlohmann::json& entry, const char* key, std::size_t index) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) {
    return MakeError(
        fmt::format("catalogue entry {}: \"{}\" is missing or not a string", index, key));
  }
  return it->get<std::string>();
}

}  // namespace

Result<std::vector<Message>> ParseCatalogue(std::string_view json) {
  nlohmann::json document;
  DocumentReader reader(json, document);
  if (!nlohmann::json::sax_parse(json, &reader)) return MakeError(reader.error());
  if (!document.is_array()) return MakeError("catalogue: the top level is not an array");
  std::vector<Message> messages;
  messages.reserve(document.size());
  for (std::size_t i = 0; i < document.size(); ++i) {
    const nlohmann::json& entry = document[i];
    if (!entry.is_object()) return MakeError(fmt::format("catalogue entry {}: not an object", i));
    auto id = TextMember(entry, "id", i);
    if (!id) return id.error();
    auto translation = TextMember(entry, "translation", i);
    if (!translation) return translation.error();
    // Ids are not compared, so a repeated id stays as a separate entry.
    messages.push_back({std::move(id).value(), std::move(translation).value()});
  }
  return messages;
}

std::string FormatCatalogue(const std::vector<Message>& messages) {
  json::Writer out(2);
  out.BeginArray();
  for (const Message& m : messages) {
    out.BeginObject();
    out.Key("id");
    out.String(m.id);
    out.Key("translation");
    out.String(m.translation);
    out.EndObject();
  }
  out.EndArray();
  return std::move(out).Take();
}

}  // namespace platform::assets
