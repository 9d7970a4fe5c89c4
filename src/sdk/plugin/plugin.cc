/*
 * Defines how the metadata records are written as JSON, and derives name lists and version text
 * from them. EncodeMetadata starts at PluginMetadata and reaches the nested records through their
 * own RecordTraits. The specializations therefore stand ahead of it: each has to be declared
 * before the first code that uses it.
 */
#include "sdk/plugin/plugin.h"

#include <string>
#include <tuple>

#include "platform/json/record.h"

namespace json = platform::json;

// Every field is always written, in declared order; an unfilled list as null.
template <>
struct json::RecordTraits<sdk::plugin::VersionType> {
  using R = sdk::plugin::VersionType;
  // The strings are the keys the host reads and are independent of the member names: renaming a
  // member leaves the document as it was, changing a string or the order alters it.
  static constexpr auto kFields = std::tuple{
      Field("Major", &R::Major).Always(),
      Field("Minor", &R::Minor).Always(),
      Field("Build", &R::Build).Always(),
  };
};

template <>
struct json::RecordTraits<sdk::plugin::Namespace> {
  using R = sdk::plugin::Namespace;
  static constexpr auto kFields = std::tuple{
      Field("ParentName", &R::ParentName).Always(),
      Field("Name", &R::Name).Always(),
      Field("Aliases", &R::Aliases).Always(),
      Field("Description", &R::Description).Always(),
  };
};

template <>
struct json::RecordTraits<sdk::plugin::Flag> {
  using R = sdk::plugin::Flag;
  static constexpr auto kFields = std::tuple{
      Field("Name", &R::Name).Always(),
      Field("Description", &R::Description).Always(),
      Field("HasValue", &R::HasValue).Always(),
      Field("Hidden", &R::Hidden).Always(),
  };
};

template <>
struct json::RecordTraits<sdk::plugin::Command> {
  using R = sdk::plugin::Command;
  static constexpr auto kFields = std::tuple{
      Field("Namespace", &R::Namespace).Always(),
      Field("Name", &R::Name).Always(),
      Field("Alias", &R::Alias).Always(),
      Field("Aliases", &R::Aliases).Always(),
      Field("Description", &R::Description).Always(),
      Field("Usage", &R::Usage).Always(),
      Field("Flags", &R::Flags).Always(),
      Field("Hidden", &R::Hidden).Always(),
  };
};

template <>
struct json::RecordTraits<sdk::plugin::PluginMetadata> {
  using R = sdk::plugin::PluginMetadata;
  // SDKVersion is encoded as it stands, with zeros when nobody set it, so it has to be filled in
  // before encoding.
  static constexpr auto kFields = std::tuple{
      Field("Name", &R::Name).Always(),
      Field("Aliases", &R::Aliases).Always(),
      Field("Version", &R::Version).Always(),
      Field("MinCliVersion", &R::MinCliVersion).Always(),
      Field("Namespaces", &R::Namespaces).Always(),
      Field("Commands", &R::Commands).Always(),
      Field("SDKVersion", &R::SDKVersion).Always(),
  };
};

namespace sdk::plugin {
namespace {

// The name comes first, even when empty, and an unset list counts as an empty one. Duplicates are
// kept.
std::vector<std::string> Joined(const std::string& name, const Names& aliases) {
  std::vector<std::string> out{name};
  if (aliases) out.insert(out.end(), aliases->begin(), aliases->end());
  return out;
}

}  // namespace

std::string VersionType::String() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

std::vector<std::string> Namespace::NameAndAliases() const { return Joined(Name, Aliases); }

std::vector<std::string> PluginMetadata::NameAndAliases() const { return Joined(Name, Aliases); }

std::string EncodeMetadata(const PluginMetadata& metadata) { return json::Encode(metadata); }

std::vector<std::string> Command::NameAndAliases() const {
  // "list" with Alias "ls" and no Aliases gives list, ls; once Aliases holds "l", the result is
  // list, l and Alias is left out.
  if ((!Aliases || Aliases->empty()) && !Alias.empty()) return {Name, Alias};
  return Joined(Name, Aliases);
}

}  // namespace sdk::plugin
