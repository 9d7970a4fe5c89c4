// The SDK's records of the host configuration: what the host and Cloud Foundry files target.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/json/record.h"

namespace sdk::cirrane::models {

// Equality is defaulted and takes in every member, while the RecordTraits specialisation further
// down lists its fields by hand. A new member therefore joins operator== by itself but needs its
// own Field entry as well.
struct Account {
  std::string GUID, Name, Owner;
  bool operator==(const Account&) const = default;
};

// Default is the one member that is not a string. Without its initialiser a default-constructed
// record would hold an indeterminate bool, and operator== would read it.
struct ResourceGroup {
  std::string GUID, Name, State;
  bool Default = false;
  std::string QuotaID;
  bool operator==(const ResourceGroup&) const = default;
};

struct PluginRepo {
  std::string Name, URL;
  bool operator==(const PluginRepo&) const = default;
};

// Stored as the two keys "RegionID" and "Region" of the host file; not the API's region record.
struct Region {
  std::string TarnID, Name;
  bool operator==(const Region&) const = default;
};

struct QuotaFields {
  std::string GUID, Name;
  // Zero by default, as are the other limits, so that two default-constructed quotas compare
  // equal.
  std::int64_t MemoryLimit = 0;
  std::int64_t InstanceMemoryLimit = 0;
  // Word-sized: a limit beyond 32 bits is a value, not damage that rewrites the file.
  std::int64_t RoutesLimit = 0;
  std::int64_t ServicesLimit = 0;
  bool NonBasicServicesAllowed = false;
  std::int64_t AppInstanceLimit = 0;
  bool operator==(const QuotaFields&) const = default;
};

// The quota is held by value, so comparing two organizations also compares each quota limit.
struct OrganizationFields {
  std::string GUID, Name;
  QuotaFields QuotaDefinition;
  bool operator==(const OrganizationFields&) const = default;
};

struct SpaceFields {
  std::string GUID, Name;
  bool AllowSSH = false;
  bool operator==(const SpaceFields&) const = default;
};

}  // namespace sdk::cirrane::models

namespace platform::json {

template <>
struct RecordTraits<sdk::cirrane::models::Account> {
  using R = sdk::cirrane::models::Account;
  // Each entry ties a key text to a member pointer. Renaming a member leaves the key alone;
  // changing the text changes the key.
  static constexpr auto kFields = std::tuple{
      Field("GUID", &R::GUID).Always(),
      Field("Name", &R::Name).Always(),
      Field("Owner", &R::Owner).Always(),
  };
};

template <>
struct RecordTraits<sdk::cirrane::models::ResourceGroup> {
  using R = sdk::cirrane::models::ResourceGroup;
  static constexpr auto kFields = std::tuple{
      Field("GUID", &R::GUID).Always(),       Field("Name", &R::Name).Always(),
      Field("State", &R::State).Always(),     Field("Default", &R::Default).Always(),
      Field("QuotaID", &R::QuotaID).Always(),
  };
};

template <>
struct RecordTraits<sdk::cirrane::models::PluginRepo> {
  using R = sdk::cirrane::models::PluginRepo;
  static constexpr auto kFields = std::tuple{
      Field("Name", &R::Name).Always(),
      Field("URL", &R::URL).Always(),
  };
};

template <>
struct RecordTraits<sdk::cirrane::models::QuotaFields> {
  using R = sdk::cirrane::models::QuotaFields;
  // Keys are lower case here, unlike the other records, and two differ from their members in more
  // than style: RoutesLimit goes with "total_routes" and ServicesLimit with "total_services".
  // "guid" is the only field without Always(), so keep that difference when editing the list.
  static constexpr auto kFields = std::tuple{
      Field("guid", &R::GUID),
      Field("name", &R::Name).Always(),
      Field("memory_limit", &R::MemoryLimit).Always(),
      Field("instance_memory_limit", &R::InstanceMemoryLimit).Always(),
      Field("total_routes", &R::RoutesLimit).Always(),
      Field("total_services", &R::ServicesLimit).Always(),
      Field("non_basic_services_allowed", &R::NonBasicServicesAllowed).Always(),
      Field("app_instance_limit", &R::AppInstanceLimit).Always(),
  };
};

template <>
struct RecordTraits<sdk::cirrane::models::OrganizationFields> {
  using R = sdk::cirrane::models::OrganizationFields;
  // QuotaDefinition is itself a record with the lower-case keys listed above. Its specialisation
  // stays ahead of this one because an explicit specialisation must be declared before anything
  // instantiates it.
  static constexpr auto kFields = std::tuple{
      Field("GUID", &R::GUID).Always(),
      Field("Name", &R::Name).Always(),
      Field("QuotaDefinition", &R::QuotaDefinition).Always(),
  };
};

template <>
struct RecordTraits<sdk::cirrane::models::SpaceFields> {
  using R = sdk::cirrane::models::SpaceFields;
  // AllowSSH is a bool among strings; the member pointer carries the type, so the entry looks the
  // same.
  static constexpr auto kFields = std::tuple{
      Field("GUID", &R::GUID).Always(),
      Field("Name", &R::Name).Always(),
      Field("AllowSSH", &R::AllowSSH).Always(),
  };
};

}  // namespace platform::json
