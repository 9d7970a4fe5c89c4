/*
 * Checks the JSON settings store of a plugin, from typed reads to the bytes on disk. A getter
 * returns a value together with an optional error, so a failed conversion still yields a zero or
 * empty value. The file is read at the first use, not at construction, and Set and Erase write it
 * back at once. A failed load goes to the callback, a failed save to the caller.
 */
#include "sdk/plugin/plugin_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run.h"

namespace sdk::plugin {
namespace {

namespace fs = std::filesystem;
using platform::json::Value;

// A store over a file holding `content`; the load failures it reports are collected.
struct Store {
  // The callback holds this, so a Store must stay where it was constructed; after a move the
  // callback would still point to the old object.
  explicit Store(const std::string& content) {
    support::WriteFile(path(), content);
    config = std::make_unique<PluginConfig>(
        std::make_unique<cirrane::configuration::DiskPersistor>(path().string()),
        [this](const platform::Error& e) { load_errors.push_back(e.message); });
  }
  fs::path path() const { return dir.path() / "p" / "config.json"; }
  // Members are destroyed in reverse order: config goes first, while the error list its callback
  // writes to and the directory of its file still exist.
  support::TempDir dir;
  std::vector<std::string> load_errors;
  std::unique_ptr<PluginConfig> config;
};

// Returns "" when there is no error, which lets a case join value and error into one text.
template <class T>
std::string ErrorText(const Converted<T>& c) {
  return c.error ? c.error->Error() : "";
}

TEST(PluginConfig, Conversions) {
  Store store(
      R"({"fl":"1.25","plus":"+2","pm":"+-1","f":3.9,"neg":-3.9,"hex":"0x10","oct":"010","ten":"ten","yes":"True","one":1,)"
      R"("half":2.5,"t":true,"null":null,"big":1e21,"tiny":1e-7,"list":["a",{}],)"
      R"("nums":[1,"2",3.5],"map":{"a":1,"b":"x"},"bad":{"a":[]}})");
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  };
  const PluginConfig& c = *store.config;
  // All conversions run while this table is built, before the loop starts. Fractions are cut
  // toward zero, so -3.9 gives -3, and integer text follows its prefix: "0x10" is 16 and "010" is
  // 8. The text "True" is a bool but the number 1 is not. One bad element empties the whole list
  // or map, and null behaves like a missing key, without an error.
  const Case cases[] = {
      {"int of a fraction", std::to_string(c.GetInt("f").value), "3"},
      {"int cuts toward zero", std::to_string(c.GetInt("neg").value), "-3"},
      {"int of hex text", std::to_string(c.GetInt("hex").value), "16"},
      {"int of octal text", std::to_string(c.GetInt("oct").value), "8"},
      {"int of words", std::to_string(c.GetInt("ten").value) + " " + ErrorText(c.GetInt("ten")),
       "0 plugin config: invalid type of value for key 'ten', expected type int, but got string"},
      {"bool of True", c.GetBool("yes").value ? "true" : "false", "true"},
      {"bool of a number", ErrorText(c.GetBool("one")),
       "plugin config: invalid type of value for key 'one', expected type bool, but got number"},
      {"text of a number", c.GetString("half").value, "2.5"},
      {"text of a bool", c.GetString("t").value, "true"},
      {"text without exponent", c.GetString("big").value, "1000000000000000000000"},
      {"small text without exponent", c.GetString("tiny").value, "0.0000001"},
      {"null is no value",
       c.GetString("null").value + ErrorText(c.GetString("null")) +
           (c.Exists("null") ? "exists" : ""),
       ""},
      {"missing key takes the default", c.GetStringWithDefault("none", "d").value, "d"},
      {"float of text", std::to_string(c.GetFloat("fl").value), "1.250000"},
      {"float of text with a plus", std::to_string(c.GetFloat("plus").value), "2.000000"},
      {"float of text with two signs",
       std::to_string(c.GetFloat("pm").value) + " " + ErrorText(c.GetFloat("pm")),
       "0.000000 plugin config: invalid type of value for key 'pm', expected type float, but got "
       "string"},
      {"float of a list", std::to_string(c.GetFloat("nums").value), "0.000000"},
      {"a bad element fails the list",
       std::to_string(c.GetStringSlice("list").value.size()) + " " +
           ErrorText(c.GetStringSlice("list")),
       "0 plugin config: invalid type of value for key 'list', expected type []string, but got "
       "array"},
      {"int list", std::to_string(c.GetIntSlice("nums").value.at(2)), "3"},
      {"map of texts", c.GetStringMapString("map").value.at("a"), "1"},
      {"a bad member fails the map", std::to_string(c.GetStringMapString("bad").value.size()), "0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.got, k.want);
  }
}

TEST(PluginConfig, LoadMakesAnEmptyFileAndSavesSorted) {
  support::TempDir dir;
  const fs::path file = dir.path() / "plugins" / "p" / "config.json";
  // The store takes the directory and adds the file name config.json itself.
  std::unique_ptr<PluginConfig> config = NewPluginConfig(file.parent_path().string());
  EXPECT_FALSE(fs::exists(file)) << "nothing is read before the first use";
  // This first use creates the missing directories and a file holding an empty object.
  EXPECT_FALSE(config->Exists("a"));
  EXPECT_EQ(support::ReadFile(file), "{}");
#ifndef _WIN32  // Windows keeps no modes; FileOnWindows holds its files' access lists
  // Only the owner may read or write the file.
  EXPECT_EQ(support::Mode(file), 0600u);
#endif
  ASSERT_TRUE(config->Set("b", Value(2)));
  ASSERT_TRUE(config->Set("a", Value(Value::Array{Value("x")})));
  // Keys are sorted on saving: b was set first, yet a is written first.
  EXPECT_EQ(support::ReadFile(file), "{\n  \"a\": [\n    \"x\"\n  ],\n  \"b\": 2\n}");
  ASSERT_TRUE(config->Erase("a"));
  EXPECT_EQ(support::ReadFile(file), "{\n  \"b\": 2\n}");
}

TEST(PluginConfig, FailuresAreReported) {
  Store store("{\"a\":1}");
  // The store hasn't read its file yet, so the directory put in its place is what the first load
  // meets.
  fs::remove(store.path());
  fs::create_directories(store.path());  // neither readable nor writable as a file
  EXPECT_FALSE(store.config->Exists("a"));
  // Exists can only answer false, so the callback is the one place where the failed load shows.
  ASSERT_EQ(store.load_errors.size(), 1u);
  auto saved = store.config->Set("k", Value("v"));
  ASSERT_FALSE(saved);
  // Set returns the save error to its caller, and the message carries the path.
  EXPECT_EQ(saved.error().message,
            "Unable to save plugin config: open " + store.path().string() + ": is a directory");
  EXPECT_EQ(store.config->GetString("k").value, "v") << "the change stays in memory";
}

}  // namespace
}  // namespace sdk::plugin
