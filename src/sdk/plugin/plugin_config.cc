/*
 * Serves a plug-in's settings from a map of JSON values that is kept in one file. The first access
 * loads the file through the persistor; the typed getters then go through Lookup, which fetches a
 * copy with Get and hands it to a converter. Set and Erase go through Change, which alters the map
 * and saves the whole of it before returning. Readers share lock_, while a change holds it alone.
 */
#include "sdk/plugin/plugin_config.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/json/writer.h"
#include "platform/os/process.h"
#include "platform/text/number.h"
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"
#include "sdk/cirrane/configuration/core_config/config_file.h"
#include "sdk/i18n/i18n.h"

namespace sdk::plugin {
namespace {

using platform::json::Value;
using Kind = Value::Kind;

// The store's values keep the reader's forms, in which every number is a double.
void NumbersToDoubles(Value& v) {
  // The number is read before the assignment replaces the value it points into. Integers beyond
  // 2^53 may be rounded, since a double cannot hold all of them.
  if (auto* i = v.get_if<std::int64_t>()) v = Value(static_cast<double>(*i));
  if (auto* u = v.get_if<std::uint64_t>()) v = Value(static_cast<double>(*u));
  if (auto* array = v.get_if<Value::Array>()) {
    for (Value& e : *array) NumbersToDoubles(e);
  }
  if (auto* object = v.get_if<Value::Object>()) {
    for (auto& [key, e] : *object) NumbersToDoubles(e);
  }
}

std::optional<double> Number(const Value& v) {
  if (auto* d = v.get_if<double>()) return *d;
  if (auto* i = v.get_if<std::int64_t>()) return static_cast<double>(*i);
  if (auto* u = v.get_if<std::uint64_t>()) return static_cast<double>(*u);
  return std::nullopt;
}

// Takes scalars only; null, arrays and objects give nothing. Numbers loaded from the file are
// doubles and so take the last branch, where 1000000 becomes "1000000" without an exponent.
std::optional<std::string> ToText(const Value& v) {
  if (auto* s = v.get_if<std::string>()) return *s;
  if (auto* b = v.get_if<bool>()) return *b ? "true" : "false";
  if (auto* i = v.get_if<std::int64_t>()) return std::to_string(*i);
  if (auto* u = v.get_if<std::uint64_t>()) return std::to_string(*u);
  if (auto* d = v.get_if<double>()) return FormatPlainDecimal(*d);
  return std::nullopt;
}

// A number is not accepted as a bool, not even 0 or 1.
std::optional<bool> ToBool(const Value& v) {
  if (auto* b = v.get_if<bool>()) return *b;
  const std::string* s = v.get_if<std::string>();
  if (s == nullptr) return std::nullopt;
  return platform::text::ParseBool(*s);
}

std::optional<std::int64_t> ToInt(const Value& v) {
  // A stored integer is returned directly, so that it does not lose digits on a way through
  // double.
  if (auto* i = v.get_if<std::int64_t>()) return *i;
  if (auto d = Number(v)) {
    // Casting a double outside the integer's range is undefined, and 9.2e18 lies just below 2^63,
    // about 9.223e18. Within the limit the fraction is cut off toward zero: -2.7 gives -2.
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*d));
  }
  const std::string* s = v.get_if<std::string>();
  // Base from the prefix: "0x" hexadecimal, a leading "0" octal, else decimal.
  if (s == nullptr || s->empty() || std::isspace(static_cast<unsigned char>((*s)[0]))) {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  // "0x1F" gives 31 and "010" gives 8. errno is cleared beforehand because strtoll sets it only on
  // failure, such as overflow; end must reach the end of the string, which refuses "12ab".
  const long long parsed = std::strtoll(s->c_str(), &end, 0);
  if (errno != 0 || end != s->c_str() + s->size()) return std::nullopt;
  return parsed;
}

std::optional<double> ToFloat(const Value& v) {
  if (auto d = Number(v)) return d;
  const std::string* s = v.get_if<std::string>();
  if (s == nullptr) return std::nullopt;
  return platform::text::ParseNumber<double>(*s);
}

// The value itself when it holds a T.
template <class T>
std::optional<T> Held(const Value& v) {
  if (const T* held = v.get_if<T>()) return *held;
  return std::nullopt;
}

// One element that cannot be converted refuses the whole list: as integers, [1, "2"] gives 1 and
// 2, but [1, "x"] gives nothing. An empty array gives an empty list, not a failure.
template <class T, class Convert>
std::optional<std::vector<T>> ToList(const Value& v, Convert convert) {
  const Value::Array* array = v.get_if<Value::Array>();
  if (array == nullptr) return std::nullopt;
  std::vector<T> out;
  for (const Value& e : *array) {
    std::optional<T> converted = convert(e);
    if (!converted) return std::nullopt;
    out.push_back(std::move(*converted));
  }
  return out;
}

// All or nothing, like ToList: a nested object, array or null among the members refuses the map.
std::optional<std::map<std::string, std::string>> ToTextMap(const Value& v) {
  const Value::Object* object = v.get_if<Value::Object>();
  if (object == nullptr) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [name, member] : *object) {
    std::optional<std::string> text = ToText(member);
    if (!text) return std::nullopt;
    out.emplace(name, std::move(*text));
  }
  return out;
}

const char* TypeName(const Value& v) {
  switch (v.kind()) {
    case Kind::kNull:
      return "null";
    case Kind::kBool:
      return "bool";
    case Kind::kInt:
    case Kind::kUint:
    case Kind::kDouble:
      return "number";
    case Kind::kString:
      return "string";
    case Kind::kArray:
      return "array";
    case Kind::kObject:
      return "object";
  }
  return "unknown";
}

[[noreturn]] void StopOnLoadError(const platform::Error& error) {
  platform::os::Stop(error.message);
}

// The store's file is written like a raw map (keys ascending, two-space indent); only its
// numbers are read as doubles.
class StoreData : public cirrane::configuration::core_config::RawData {
 public:
  // The base and values_ work on the same map of the caller's, which must outlive this object.
  explicit StoreData(Value::Object& values) : RawData(values), values_(values) {}
  platform::Result<void> Unmarshal(std::string_view bytes) override {
    auto read = RawData::Unmarshal(bytes);
    // Runs even when reading failed, so whatever did get into the map has the same number form.
    for (auto& [key, value] : values_) NumbersToDoubles(value);
    return read;
  }

 private:
  Value::Object& values_;
};

}  // namespace

std::string PluginConfigInvalidTypeError::Error() const {
  return "plugin config: invalid type of value for key '" + Key + "', expected type " +
         ExpectedType + ", but got " + TypeName(Value);
}

// Prints the shortest digits that read back as the same double, then places the decimal point by
// hand so that no exponent appears.
std::string FormatPlainDecimal(double d) {
  if (!std::isfinite(d)) return platform::json::FormatDouble(d);
  // The shortest scientific form of a double takes at most 24 characters, so the conversion cannot
  // run out of room.
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
  std::string out;
  if (sci[0] == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::stoi(std::string(sci.substr(e + 1)));
  // 1234.5 is "1.2345e+03": digits 12345, point 4, so the point goes inside. 0.00025 is "2.5e-04":
  // point -3, so three zeros go in front of 25. 1e+21 has one digit and point 22, so 21 zeros
  // follow it.
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out += digits.substr(0, point) + "." + digits.substr(point);
  }
  return out;
}

// Reads nothing yet. An empty handler is replaced by one that stops the program, so init can call
// onLoadError_ without testing it.
PluginConfig::PluginConfig(std::unique_ptr<cirrane::configuration::Persistor> persistor,
                           LoadErrorHandler onLoadError)
    : persistor_(std::move(persistor)),
      onLoadError_(onLoadError ? std::move(onLoadError) : LoadErrorHandler(StopOnLoadError)) {}

void PluginConfig::init() const {
  // Several readers may arrive here together under the shared lock; call_once lets one of them
  // fill data_ while the others wait. That holds only as long as every access to data_ calls init
  // first.
  std::call_once(initOnce_, [this] {
    StoreData file(data_);
    // If the handler returns, the load counts as done and is not tried again. The handler runs
    // with lock_ held, so it must not call back into this object.
    if (auto loaded = persistor_->Load(file); !loaded) onLoadError_(loaded.error());
  });
}

std::optional<Value> PluginConfig::Get(const std::string& key) const {
  std::shared_lock lock(lock_);
  init();
  auto it = data_.find(key);
  // A stored null counts as a missing key, for Exists and the typed getters too. The caller gets a
  // copy, which stays valid after the lock is released.
  if (it == data_.end() || it->second.is_null()) return std::nullopt;
  return it->second;
}

bool PluginConfig::Exists(const std::string& key) const { return Get(key).has_value(); }

Value PluginConfig::GetWithDefault(const std::string& key, Value fallback) const {
  std::optional<Value> v = Get(key);
  return v ? std::move(*v) : std::move(fallback);
}

template <class T, class Convert>
Converted<T> PluginConfig::Lookup(const std::string& key, T fallback, const char* type,
                                  Convert convert) const {
  std::optional<Value> v = Get(key);
  // A missing key gives the fallback without an error; a value of the wrong type gives the
  // fallback together with an error that carries the key, the expected type and the value.
  if (!v) return {std::move(fallback), std::nullopt};
  std::optional<T> converted = convert(*v);
  if (!converted) return {std::move(fallback), PluginConfigInvalidTypeError{key, type, *v}};
  return {std::move(*converted), std::nullopt};
}

Converted<std::string> PluginConfig::GetStringWithDefault(const std::string& key,
                                                          std::string fallback) const {
  return Lookup(key, std::move(fallback), "string", ToText);
}
// A missing key and a failed conversion both give an empty string; only the error tells them
// apart. The other getters without a default work alike with their own empty value.
Converted<std::string> PluginConfig::GetString(const std::string& key) const {
  return GetStringWithDefault(key, "");
}
Converted<bool> PluginConfig::GetBoolWithDefault(const std::string& key, bool fallback) const {
  return Lookup(key, fallback, "bool", ToBool);
}
Converted<bool> PluginConfig::GetBool(const std::string& key) const {
  return GetBoolWithDefault(key, false);
}
Converted<std::int64_t> PluginConfig::GetIntWithDefault(const std::string& key,
                                                        std::int64_t fallback) const {
  return Lookup(key, fallback, "int", ToInt);
}
Converted<std::int64_t> PluginConfig::GetInt(const std::string& key) const {
  return GetIntWithDefault(key, 0);
}
Converted<double> PluginConfig::GetFloatWithDefault(const std::string& key, double fallback) const {
  return Lookup(key, fallback, "float", ToFloat);
}
Converted<double> PluginConfig::GetFloat(const std::string& key) const {
  return GetFloatWithDefault(key, 0);
}
Converted<std::vector<std::string>> PluginConfig::GetStringSlice(const std::string& key) const {
  return Lookup(key, std::vector<std::string>{}, "[]string",
                [](const Value& v) { return ToList<std::string>(v, ToText); });
}
Converted<std::vector<std::int64_t>> PluginConfig::GetIntSlice(const std::string& key) const {
  return Lookup(key, std::vector<std::int64_t>{}, "[]int",
                [](const Value& v) { return ToList<std::int64_t>(v, ToInt); });
}
Converted<std::vector<double>> PluginConfig::GetFloatSlice(const std::string& key) const {
  return Lookup(key, std::vector<double>{}, "[]float",
                [](const Value& v) { return ToList<double>(v, ToFloat); });
}
// The elements are handed over unconverted, so those loaded from the file hold their numbers as
// doubles.
Converted<Value::Array> PluginConfig::GetSlice(const std::string& key) const {
  return Lookup(key, Value::Array{}, "[]any", Held<Value::Array>);
}
Converted<Value::Object> PluginConfig::GetStringMap(const std::string& key) const {
  return Lookup(key, Value::Object{}, "map[string]any", Held<Value::Object>);
}
Converted<std::map<std::string, std::string>> PluginConfig::GetStringMapString(
    const std::string& key) const {
  return Lookup(key, std::map<std::string, std::string>{}, "map[string]string", ToTextMap);
}

platform::Result<void> PluginConfig::Change(const std::function<void(Value::Object&)>& change) {
  std::unique_lock lock(lock_);
  // The file has to be loaded before the change, or saving would write a map without the keys
  // already on disk.
  init();
  // The callback runs under the exclusive lock, which is not recursive, so it must work on the map
  // it is given and not call this object's methods.
  change(data_);
  StoreData file(data_);
  if (auto saved = persistor_->Save(file); !saved) {
    return platform::MakeError(i18n::T("Unable to save plugin config: ") + saved.error().message);
  }
  return {};
}

// The value keeps its own number kind in memory, so an integer stays one until the file is read
// again.
platform::Result<void> PluginConfig::Set(const std::string& key, Value value) {
  return Change([&](Value::Object& data) { data[key] = std::move(value); });
}

// Erasing a key that is absent is no error, and the file is still saved.
platform::Result<void> PluginConfig::Erase(const std::string& key) {
  return Change([&](Value::Object& data) { data.erase(key); });
}

std::unique_ptr<PluginConfig> NewPluginConfig(const std::string& plugin_path) {
  return std::make_unique<PluginConfig>(std::make_unique<cirrane::configuration::DiskPersistor>(
      cirrane::configuration::config_helpers::Join({plugin_path, "config.json"})));
}

}  // namespace sdk::plugin
