// The source form of a translation catalogue: a JSON array of {"id": English text, "translation":
// localised text}. The build reads it to write the tables the program carries (assets.h); the
// program itself never parses a catalogue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::assets {

struct Message {
  std::string id;
  std::string translation;
};

// The entries of one catalogue file, in file order. Fails with the parser's message when the text
// is no JSON, or when it is no array of objects with text members "id" and "translation".
Result<std::vector<Message>> ParseCatalogue(std::string_view json);

// `messages` in the layout of the catalogue files: the JSON writer's, indented by two blanks, each
// entry's "id" before its "translation", and no line break after the closing bracket.
std::string FormatCatalogue(const std::vector<Message>& messages);

}  // namespace platform::assets
