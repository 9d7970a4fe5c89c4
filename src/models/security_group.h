// Security groups, their rules and member interfaces, and the default group of a VPC.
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

// Compared exactly, letter case included: "tcp" passes and "TCP" fails. The array order is also
// the order in the failure message, "[all icmp tcp udp]".
inline constexpr std::string_view kSecurityGroupRuleProtocolValues[] = {"all", "icmp", "tcp",
                                                                        "udp"};

// Has no base record, unlike NetworkInterfaceReference with the same five keys, so Validate checks
// each member as this record's own field and puts failures straight into its composite.
struct SecurityGroupNetworkInterfacesItems0 {
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::string PrimaryIPV4Address;
};

// An IP address, a CIDR block or another security group.
struct SecurityGroupRuleRemote {
  // The strings carry no tag: the form held shows only in which of them are non-empty.
  std::string Address;
  std::string CidrBlock;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
};

struct SecurityGroupRule {
  // Optional, as are the ports and Type, so that 0 counts as a value and differs from absent.
  std::optional<std::int64_t> Code;
  std::string Direction;
  std::string ID;
  std::string IPVersion;
  std::optional<std::int64_t> PortMax;
  std::optional<std::int64_t> PortMin;
  std::optional<std::string> Protocol;
  std::optional<SecurityGroupRuleRemote> Remote;
  std::optional<std::int64_t> Type;
};

struct SecurityGroup {
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  // The outer optional tells an absent list from an empty one, the inner allows an entry without a
  // value; CheckEntry passes such an entry.
  std::optional<std::vector<std::optional<SecurityGroupNetworkInterfacesItems0>>> NetworkInterfaces;
  std::optional<ResourceReference> ResourceGroup;
  std::optional<std::vector<std::optional<SecurityGroupRule>>> Rules;
  std::optional<ResourceReference> Vpc;
};

// Repeats SecurityGroup's members without NetworkInterfaces. The two share no base, so a change to
// a common member or its rule must be made in both.
struct DefaultSecurityGroup {
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<ResourceReference> ResourceGroup;
  std::optional<std::vector<std::optional<SecurityGroupRule>>> Rules;
  std::optional<ResourceReference> Vpc;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::SecurityGroupNetworkInterfacesItems0> {
  using R = models::SecurityGroupNetworkInterfacesItems0;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
  };
};

template <>
struct platform::json::RecordTraits<models::SecurityGroupRuleRemote> {
  using R = models::SecurityGroupRuleRemote;
  // Validate hands a nested record's composite on unchanged, so the "remote." prefix has to be set
  // here; without it a failing remote id would look like the id of the rule itself.
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      Field("cidr_block", &R::CidrBlock),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href).Path("remote.href"),
      models::IDField(&R::ID).Path("remote.id"),
      models::NameField(&R::Name).Path("remote.name"),
  };
};

template <>
struct platform::json::RecordTraits<models::SecurityGroupRule> {
  using R = models::SecurityGroupRule;
  // Required on an optional tests only for presence: with PortMin and PortMax both 0 but no Code
  // or Type, these four fields give two failures, for the missing ones.
  static constexpr auto kFields = std::tuple{
      Field("code", &R::Code).Always().Required(),
      Field("direction", &R::Direction).OneOf(models::kDirectionValues),
      models::IDField(&R::ID),
      Field("ip_version", &R::IPVersion).OneOf(models::kIPVersionValues),
      Field("port_max", &R::PortMax).Always().Required(),
      Field("port_min", &R::PortMin).Always().Required(),
      Field("protocol", &R::Protocol).OmitAbsent().OneOf(models::kSecurityGroupRuleProtocolValues),
      Field("remote", &R::Remote),
      Field("type", &R::Type).Always().Required(),
  };
};

template <>
struct platform::json::RecordTraits<models::SecurityGroup> {
  using R = models::SecurityGroup;
  // The lists are Always but not Required, so Validate accepts a group without them.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("network_interfaces", &R::NetworkInterfaces).Always(),
      Field("resource_group", &R::ResourceGroup),
      Field("rules", &R::Rules).Always(),
      Field("vpc", &R::Vpc),
  };
};

template <>
struct platform::json::RecordTraits<models::DefaultSecurityGroup> {
  using R = models::DefaultSecurityGroup;
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
      Field("rules", &R::Rules).Always(),
      Field("vpc", &R::Vpc),
  };
};
