// Subnets of a VPC in one zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// Text is compared exactly: "both" passes, "Both" fails.
inline constexpr std::string_view kSubnetIPVersionValues[] = {"ipv4", "ipv6", "both"};
// The order shows in the failure message, which ends in "[pending available]".
inline constexpr std::string_view kSubnetStatusValues[] = {"pending", "available"};

using SubnetZone = InlineZone;

struct Subnet {
  // A plain number starting at 0, so a count never set cannot be told from a true 0.
  std::int64_t AvailableIPV4AddressCount = 0;
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string IPVersion;
  std::string IPV4CidrBlock;
  std::string IPV6CidrBlock;
  std::string Name;
  // The references in this record share one field table, so a failure path inside them cannot tell
  // which one failed; their composites follow the order of kFields.
  std::optional<ResourceReference> NetworkACL;
  std::optional<ResourceReference> PublicGateway;
  std::optional<ResourceReference> ResourceGroup;
  std::string Status;
  std::int64_t TotalIPV4AddressCount = 0;
  std::optional<ResourceReference> Vpc;
  // InlineZone's fixed "zone." paths fit because the key for this member is "zone".
  std::optional<SubnetZone> Zone;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::Subnet> {
  using R = models::Subnet;
  // Neither value list is Required: an empty status is skipped, other text must be listed.
  static constexpr auto kFields = std::tuple{
      Field("available_ipv4_address_count", &R::AvailableIPV4AddressCount),
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      Field("ip_version", &R::IPVersion).OneOf(models::kSubnetIPVersionValues),
      Field("ipv4_cidr_block", &R::IPV4CidrBlock),
      Field("ipv6_cidr_block", &R::IPV6CidrBlock),
      models::NameField(&R::Name),
      Field("network_acl", &R::NetworkACL),
      Field("public_gateway", &R::PublicGateway),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kSubnetStatusValues),
      Field("total_ipv4_address_count", &R::TotalIPV4AddressCount),
      Field("vpc", &R::Vpc),
      Field("zone", &R::Zone),
  };
};
