// Virtual private clouds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// The same words as kSubnetStatusValues in another order, so the message prints "[available
// pending]".
inline constexpr std::string_view kVpcStatusValues[] = {"available", "pending"};

struct Vpc {
  DateTime CreatedAt;
  std::string Crn;
  std::optional<ResourceReference> DefaultNetworkACL;
  // A reference to the group, not the record models::DefaultSecurityGroup, whose name this member
  // hides inside Vpc.
  std::optional<ResourceReference> DefaultSecurityGroup;
  std::string Href;
  std::string ID;
  // False also stands for a flag never set.
  bool IsDefault = false;
  std::string Name;
  std::optional<ResourceReference> ResourceGroup;
  std::string Status;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::Vpc> {
  using R = models::Vpc;
  // Both default references use one field table, so equal failures inside them differ only by
  // position: the network ACL's composite comes first.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("default_network_acl", &R::DefaultNetworkACL),
      Field("default_security_group", &R::DefaultSecurityGroup),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      Field("is_default", &R::IsDefault),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kVpcStatusValues),
  };
};
