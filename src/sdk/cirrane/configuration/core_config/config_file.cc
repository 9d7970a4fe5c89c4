/*
 * Turns JSON text into the raw top-level map of a configuration file and back. RawData only
 * borrows its map, which lets ConfigFile save that map without encoding the record.
 */
#include "sdk/cirrane/configuration/core_config/config_file.h"

#include "platform/json/writer.h"

namespace sdk::cirrane::configuration::core_config {

// Text that does not parse, or is no object, gives an empty map and no error.
RawMap ToRawMap(std::string_view text) {
  platform::Result<platform::json::Value> value = platform::json::Parse(text, kFileParsing);
  if (!value) return {};
  auto* object = value->get_if<RawMap>();
  return object ? std::move(*object) : RawMap{};
}

platform::Result<std::string> RawData::Marshal() {
  // Integers stay exact: the parsed map holds them as 64-bit integers, not doubles.
  return platform::json::Encode(platform::json::Value(values_), 2);
}

// A parse error or a non-object such as [1] leaves the map untouched; null empties it without
// error.
platform::Result<void> RawData::Unmarshal(std::string_view bytes) {
  platform::Result<platform::json::Value> value = platform::json::Parse(bytes, kFileParsing);
  if (!value) return value.error();
  if (value->is_null()) {
    values_.clear();
    return {};
  }
  auto* object = value->get_if<RawMap>();
  if (object == nullptr) return platform::MakeError("json: cannot decode: expected an object");
  values_ = std::move(*object);
  return {};
}

}  // namespace sdk::cirrane::configuration::core_config
