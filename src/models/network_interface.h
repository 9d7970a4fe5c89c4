// Network interfaces of server instances. The compute API leaves the three lists out when empty,
// the security-group answers always write them; otherwise the two records are one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "models/record.h"
#include "models/references.h"

namespace models {

inline constexpr std::string_view kNetworkInterfaceStatusValues[] = {"available", "failed",
                                                                     "pending"};
inline constexpr std::string_view kNetworkInterfaceTypeValues[] = {"primary", "secondary"};

// kLists does not change the members, only how the field table writes three of them. Still, each
// value makes a distinct type: code meant for both aliases has to be a template over kLists.
template <platform::json::Presence kLists>
struct NetworkInterfaceRecord {
  DateTime CreatedAt;
  std::string Crn;
  std::optional<std::vector<std::optional<ResourceReference>>> FloatingIps;
  std::string Href;
  std::string ID;
  std::string Name;
  // No range applies to this number, so an unset speed of 0 passes as it is.
  std::int64_t PortSpeed = 0;
  std::string PrimaryIPV4Address;
  // Entries are plain strings, unlike those of the other two lists, so an entry has no "no value"
  // state.
  std::optional<std::vector<std::string>> SecondaryAddresses;
  std::optional<std::vector<std::optional<ResourceReference>>> SecurityGroups;
  std::string Status;
  std::optional<ResourceReference> Subnet;
  std::string Type;
};

using InstanceNetworkInterface = NetworkInterfaceRecord<platform::json::Presence::kOmitEmpty>;
using ServerNetworkInterface = NetworkInterfaceRecord<platform::json::Presence::kAlways>;

}  // namespace models

// One partial specialization serves both aliases, with kLists deduced from the record type. A row
// added here reaches the compute and the security-group form at once.
template <platform::json::Presence kLists>
struct platform::json::RecordTraits<models::NetworkInterfaceRecord<kLists>> {
  using R = models::NetworkInterfaceRecord<kLists>;
  // WithPresence(kLists) marks the rows that differ. With empty floating IPs,
  // InstanceNetworkInterface drops the "floating_ips" key and ServerNetworkInterface writes it. A
  // new list needs the same call if it is to follow this split.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("floating_ips", &R::FloatingIps).WithPresence(kLists),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("port_speed", &R::PortSpeed),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
      Field("secondary_addresses", &R::SecondaryAddresses).WithPresence(kLists),
      Field("security_groups", &R::SecurityGroups).WithPresence(kLists),
      Field("status", &R::Status).OneOf(models::kNetworkInterfaceStatusValues),
      Field("subnet", &R::Subnet),
      Field("type", &R::Type).OneOf(models::kNetworkInterfaceTypeValues),
  };
};
