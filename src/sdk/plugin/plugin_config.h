// The plug-in's own key-value store, kept as "config.json" in its folder. Loaded on first use;
// the program never uses it, so the file is never made.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/json/value.h"
#include "platform/result.h"
#include "sdk/cirrane/configuration/persistor.h"

namespace sdk::plugin {

// "plugin config: invalid type of value for key '%s', expected type %s, but got %T".
struct PluginConfigInvalidTypeError {
  std::string Key;
  std::string ExpectedType;
  platform::json::Value Value;

  std::string Error() const;
};

// A converted value: the default when the stored value does not convert, with the error.
template <class T>
struct Converted {
  T value{};
  std::optional<PluginConfigInvalidTypeError> error;
};

class PluginConfig {
 public:
  using Value = platform::json::Value;
  using LoadErrorHandler = std::function<void(const platform::Error&)>;

  // `onLoadError` runs when the file can neither be read nor written anew; the default stops the
  // process (the error's text on standard error, exit code 2).
  explicit PluginConfig(std::unique_ptr<cirrane::configuration::Persistor> persistor,
                        LoadErrorHandler onLoadError = {});

  platform::Result<void> Erase(const std::string& key);
  bool Exists(const std::string& key) const;
  // None when the key is missing or its value is null.
  std::optional<Value> Get(const std::string& key) const;
  Converted<bool> GetBool(const std::string& key) const;
  Converted<bool> GetBoolWithDefault(const std::string& key, bool fallback) const;
  Converted<double> GetFloat(const std::string& key) const;
  Converted<std::vector<double>> GetFloatSlice(const std::string& key) const;
  Converted<double> GetFloatWithDefault(const std::string& key, double fallback) const;
  Converted<std::int64_t> GetInt(const std::string& key) const;
  Converted<std::vector<std::int64_t>> GetIntSlice(const std::string& key) const;
  Converted<std::int64_t> GetIntWithDefault(const std::string& key, std::int64_t fallback) const;
  Converted<std::string> GetString(const std::string& key) const;
  Converted<Value::Object> GetStringMap(const std::string& key) const;
  Converted<std::map<std::string, std::string>> GetStringMapString(const std::string& key) const;
  Converted<std::vector<std::string>> GetStringSlice(const std::string& key) const;
  Converted<std::string> GetStringWithDefault(const std::string& key, std::string fallback) const;
  Value GetWithDefault(const std::string& key, Value fallback) const;
  Converted<Value::Array> GetSlice(const std::string& key) const;
  // Stores the value and saves the file; a failed save keeps the change in memory.
  platform::Result<void> Set(const std::string& key, Value value);

 private:
  template <class T, class Convert>
  Converted<T> Lookup(const std::string& key, T fallback, const char* type, Convert convert) const;
  platform::Result<void> Change(const std::function<void(Value::Object&)>& change);
  void init() const;

  mutable std::shared_mutex lock_;
  mutable std::once_flag initOnce_;
  mutable Value::Object data_;
  std::unique_ptr<cirrane::configuration::Persistor> persistor_;
  LoadErrorHandler onLoadError_;
};

// The store over `plugin_path`/config.json.
std::unique_ptr<PluginConfig> NewPluginConfig(const std::string& plugin_path);

// The shortest decimal that reads back as `d`, without exponent ("1e21" is
// "1000000000000000000000").
std::string FormatPlainDecimal(double d);

}  // namespace sdk::plugin
