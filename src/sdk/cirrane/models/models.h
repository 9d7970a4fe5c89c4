// The SDK's records of the host configuration: what the host and Cloud Foundry files target.
#pragma once

#include <cstdint>
#include <string>

namespace sdk::cirrane::models {

struct Account {
  std::string GUID, Name, Owner;
  bool operator==(const Account&) const = default;
};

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
  std::int64_t MemoryLimit = 0;
  std::int64_t InstanceMemoryLimit = 0;
  int RoutesLimit = 0;
  int ServicesLimit = 0;
  bool NonBasicServicesAllowed = false;
  int AppInstanceLimit = 0;
  bool operator==(const QuotaFields&) const = default;
};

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
