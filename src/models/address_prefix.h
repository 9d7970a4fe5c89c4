// Address ranges of a VPC.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

using AddressPrefixZone = InlineZone;

// A default record has HasSubnets false and Zone absent, which keeps "no zone" distinct from a
// zone with blank fields.
struct AddressPrefix {
  std::string Cidr;
  DateTime CreatedAt;
  bool HasSubnets = false;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<AddressPrefixZone> Zone;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::AddressPrefix> {
  using R = models::AddressPrefix;
  // Each row ties a JSON key to a member, so a new member needs its own row here to be seen by
  // code that walks the table.
  static constexpr auto kFields = std::tuple{
      Field("cidr", &R::Cidr),
      models::TimeField("created_at", &R::CreatedAt),
      Field("has_subnets", &R::HasSubnets),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("zone", &R::Zone),
  };
};
