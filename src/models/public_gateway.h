// Public gateways of a VPC in one zone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// Includes "failed", which the status list of floating IPs does not have.
inline constexpr std::string_view kPublicGatewayStatusValues[] = {"pending", "available", "failed"};

// A reduced form of a floating IP, with its address and identity but without the status, zone,
// target or creation time that FloatingIP holds.
struct PublicGatewayFloatingIP {
  std::string Address;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
};

using PublicGatewayZone = InlineZone;

struct PublicGateway {
  DateTime CreatedAt;
  std::string Crn;
  std::optional<PublicGatewayFloatingIP> FloatingIP;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<ResourceReference> ResourceGroup;
  std::string Status;
  std::optional<ResourceReference> Vpc;
  std::optional<PublicGatewayZone> Zone;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::PublicGatewayFloatingIP> {
  using R = models::PublicGatewayFloatingIP;
  // Failures are reported below "floating_ip", the key this record has in PublicGateway; another
  // parent would need other paths. The address and CRN rows have no rule and so no path.
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href).Path("floating_ip.href"),
      models::IDField(&R::ID).Path("floating_ip.id"),
      models::NameField(&R::Name).Path("floating_ip.name"),
  };
};

template <>
struct platform::json::RecordTraits<models::PublicGateway> {
  using R = models::PublicGateway;
  // No row is Required, so a gateway without a floating IP, VPC or zone passes. Code that reads
  // these optionals has to check them first, even after a successful Validate.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("floating_ip", &R::FloatingIP),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kPublicGatewayStatusValues),
      Field("vpc", &R::Vpc),
      Field("zone", &R::Zone),
  };
};
