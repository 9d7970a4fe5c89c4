// Network access control lists and their rules.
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

inline constexpr std::string_view kNetworkACLRuleActionValues[] = {"allow", "deny"};

struct NetworkACLRule {
  std::string Action;
  std::optional<ResourceReference> Before;
  // Optional, so that 0 can be told from "not given"; Type works the same way. Test for a value
  // before using either.
  std::optional<std::int64_t> Code;
  DateTime CreatedAt;
  std::string Destination;
  std::string Direction;
  std::string Href;
  std::string ID;
  std::string IPVersion;
  std::string Name;
  // Plain numbers, unlike Code and Type: 0 is also what an unset port holds, so the two cases look
  // the same in all four port members.
  std::int64_t PortMax = 0;
  std::int64_t PortMin = 0;
  std::string Protocol;
  std::string Source;
  std::int64_t SourcePortMax = 0;
  std::int64_t SourcePortMin = 0;
  std::optional<std::int64_t> Type;
};

struct NetworkACL {
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<ResourceReference> ResourceGroup;
  // Rules are stored in full, while Subnets below holds references only. Entries of both lists may
  // have no value.
  std::optional<std::vector<std::optional<NetworkACLRule>>> Rules;
  std::optional<std::vector<std::optional<ResourceReference>>> Subnets;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::NetworkACLRule> {
  using R = models::NetworkACLRule;
  // Action, direction and IP version are tied to lists, but the protocol, the addresses and the
  // ports carry no rule. A port above 65535, or a minimum above its maximum, therefore passes this
  // table.
  static constexpr auto kFields = std::tuple{
      Field("action", &R::Action).OneOf(models::kNetworkACLRuleActionValues),
      Field("before", &R::Before),
      Field("code", &R::Code),
      models::TimeField("created_at", &R::CreatedAt),
      Field("destination", &R::Destination),
      Field("direction", &R::Direction).OneOf(models::kDirectionValues),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      Field("ip_version", &R::IPVersion).OneOf(models::kIPVersionValues),
      models::NameField(&R::Name),
      Field("port_max", &R::PortMax),
      Field("port_min", &R::PortMin),
      Field("protocol", &R::Protocol),
      Field("source", &R::Source),
      Field("source_port_max", &R::SourcePortMax),
      Field("source_port_min", &R::SourcePortMin),
      Field("type", &R::Type),
  };
};

template <>
struct platform::json::RecordTraits<models::NetworkACL> {
  using R = models::NetworkACL;
  // Always on "rules" and "subnets" keeps both keys in the output when the lists are empty, so a
  // list without rules is shown as such instead of losing the key.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
      Field("rules", &R::Rules).Always(),
      Field("subnets", &R::Subnets).Always(),
  };
};
