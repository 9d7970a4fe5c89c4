// The request forms the network operations single out: which query values are sent, and which
// body keys are written, left out, written as null or as an empty object.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/network/client.h"
#include "client/operation_cases.h"

// g++ 12 warns falsely about the members that designated initializers leave out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

namespace net = client::network;
using net::Client;
using operation_cases::Calls;
using operation_cases::kNoBody;

// Wraps the items in an outer optional that is engaged whatever the list holds, so a row can pass
// a list that is present but empty. T has to be spelled out at the call, because it cannot be
// deduced from a braced list. Presence therefore exists at two levels: List<T>({}) is a present
// list of no items, for which the rows expect no key at all, while List<T>({std::nullopt}) is a
// present list of one absent item, expected as [null].
template <class T>
std::optional<std::vector<std::optional<T>>> List(std::vector<std::optional<T>> items) {
  // The return converts the vector to the optional and moves it, since items is a by-value
  // parameter; the rule records are not copied at this point.
  return items;
}

// Has the first five fields of OperationCase but not its success and error statuses, because the
// outcome of the call is thrown away and the request alone is judged. Rows are filled by position,
// so the order of these fields is the order of the values in kCases. Swapping name and method,
// both plain C strings, would still compile and would silently change the meaning of the rows.
struct Case {
  const char* name;
  // Built by Calls, which stores the client method together with its own copy of the parameter
  // record. It holds no client: each time it runs it makes one from the context and the transport
  // it is given, which is why the rows can be built before any transport exists.
  operation_cases::Call call;
  // The HTTP method the request is expected to use, stated apart from the client method inside
  // call. Answer registers it together with the url before it runs the call.
  const char* method;
  // Joined straight to kBase, which ends in /v1 without a slash, so it has to begin with one. It
  // covers the query too, with the names in sorted order: a Limit of 0 gives
  // ?limit=0&version=2019-01-01, whereas an empty Start or VpcID adds nothing.
  std::string url;  // after the base
  // No value means a request without a body, which is what the GET rows expect through kNoBody.
  // That is different from the text {}, which is a body of two characters and is expected, for
  // example, from a VPC rename with no name set.
  std::optional<std::string> body;
};

// Designated initializers leave the fields a row does not name at their defaults, so a row shows
// just what matters to it. How a zero is treated depends on the record and not on the field's
// name: with an empty Before and Code, PortMax and PortMin all 0, a new network ACL rule gives
// {"before":{},"code":0}, keeping the code and dropping the ports, while a security group rule
// update with the same zeros gives {}. Bodies are compared as text, so the key order and the lack
// of blanks between tokens are part of what a row pins down.
const Case kCases[] = {
    // VPCs and address prefixes.
    {"a VPC that is not the default says nothing of it",
     Calls(&Client::PostVpcs, {.Body = {.IsDefault = false, .Name = "v"}}), "POST",
     "/vpcs?version=2019-01-01", R"({"name":"v"})"},
    {"every key of a new VPC, in key order",
     Calls(
         &Client::PostVpcs,
         {.Body = {.DefaultNetworkACL =
                       net::PostVpcsParamsBodyDefaultNetworkACL{.Crn = "c", .ID = "i", .Name = "n"},
                   .IsDefault = true,
                   .Name = "v",
                   .ResourceGroup = net::PostVpcsParamsBodyResourceGroup{.ID = "rg"}}}),
     "POST", "/vpcs?version=2019-01-01",
     R"({"default_network_acl":{"crn":"c","id":"i","name":"n"},"is_default":true,"name":"v",)"
     R"("resource_group":{"id":"rg"}})"},
    {"a present part is written even when empty",
     Calls(&Client::PostVpcs, {.Body = {.ResourceGroup = net::PostVpcsParamsBodyResourceGroup{}}}),
     "POST", "/vpcs?version=2019-01-01", R"({"resource_group":{}})"},
    {"a rename without a name", Calls(&Client::PatchVpcsID, {.ID = "v1"}), "PATCH",
     "/vpcs/v1?version=2019-01-01", "{}"},
    {"the default network ACL goes under \"identifier\", and only when given",
     Calls(&Client::PutVpcsVpcIDDefaultNetworkACL, {.VpcID = "v1"}), "PUT",
     "/vpcs/v1/default_network_acl?version=2019-01-01", "{}"},
    {"an address prefix in a zone",
     Calls(&Client::PostVpcsVpcIDAddressPrefixes,
           {.AddressPoolPrefixTemplate =
                {.Zone = net::PostVpcsVpcIDAddressPrefixesParamsBodyZone{.Name = "us-south-1"}},
            .VpcID = "v1"}),
     "POST", "/vpcs/v1/address_prefixes?version=2019-01-01", R"({"zone":{"name":"us-south-1"}})"},
    {"the address prefixes are not paged",
     Calls(&Client::GetVpcsVpcIDAddressPrefixes, {.VpcID = "v1"}), "GET",
     "/vpcs/v1/address_prefixes?version=2019-01-01", kNoBody},

    // Subnets.
    {"no address count when it is 0",
     Calls(&Client::PostSubnets, {.Body = {.Name = "s", .TotalIPV4AddressCount = 0}}), "POST",
     "/subnets?version=2019-01-01", R"({"name":"s"})"},
    {"every key of a new subnet, in key order",
     Calls(&Client::PostSubnets,
           {.Body = {.IPVersion = "ipv4",
                     .IPV4CidrBlock = "10.0.0.0/24",
                     .Name = "s",
                     .NetworkACL = net::PostSubnetsParamsBodyNetworkACL{.ID = "a"},
                     .PublicGateway = net::PostSubnetsParamsBodyPublicGateway{.ID = "g"},
                     .ResourceGroup = net::PostSubnetsParamsBodyResourceGroup{.ID = "rg"},
                     .TotalIPV4AddressCount = 256,
                     .Vpc = net::PostSubnetsParamsBodyVpc{.Name = "v"},
                     .Zone = net::PostSubnetsParamsBodyZone{}}}),
     "POST", "/subnets?version=2019-01-01",
     R"({"ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24","name":"s","network_acl":{"id":"a"},)"
     R"("public_gateway":{"id":"g"},"resource_group":{"id":"rg"},"total_ipv4_address_count":256,)"
     R"("vpc":{"name":"v"},"zone":{}})"},
    {"an empty subnet", Calls(&Client::PostSubnets, {}), "POST", "/subnets?version=2019-01-01",
     "{}"},
    {"a subnet renamed only", Calls(&Client::PatchSubnetsID, {.Body = {.Name = "s2"}, .ID = "s1"}),
     "PATCH", "/subnets/s1?version=2019-01-01", R"({"name":"s2"})"},
    {"an attachment without an ID",
     Calls(&Client::PutSubnetsSubnetIDPublicGateway, {.SubnetID = "s1"}), "PUT",
     "/subnets/s1/public_gateway?version=2019-01-01", "{}"},
    {"empty filters are not sent",
     Calls(&Client::GetSubnets, {.NetworkACLID = "", .VpcName = "", .ZoneName = ""}), "GET",
     "/subnets?version=2019-01-01", kNoBody},

    // Floating IPs.
    {"empty start and zone are not sent",
     Calls(&Client::GetFloatingIps, {.Start = "", .ZoneName = ""}), "GET",
     "/floating_ips?version=2019-01-01", kNoBody},
    {"a reservation by name and zone",
     Calls(&Client::PostFloatingIps,
           {.Body = {.Name = "f", .Zone = net::PostFloatingIpsParamsBodyZone{.Name = "z"}}}),
     "POST", "/floating_ips?version=2019-01-01", R"({"name":"f","zone":{"name":"z"}})"},
    {"a zone part without a name",
     Calls(&Client::PostFloatingIps, {.Body = {.Zone = net::PostFloatingIpsParamsBodyZone{}}}),
     "POST", "/floating_ips?version=2019-01-01", R"({"zone":{}})"},
    {"a binding alone",
     Calls(
         &Client::PatchFloatingIpsID,
         {.Body = {.Target = net::PatchFloatingIpsIDParamsBodyTarget{.ID = "nic-1"}}, .ID = "f1"}),
     "PATCH", "/floating_ips/f1?version=2019-01-01", R"({"target":{"id":"nic-1"}})"},
    {"a rename and a binding in one request",
     Calls(
         &Client::PatchFloatingIpsID,
         {.Body = {.Name = "f2", .Target = net::PatchFloatingIpsIDParamsBodyTarget{.ID = "nic-1"}},
          .ID = "f1"}),
     "PATCH", "/floating_ips/f1?version=2019-01-01", R"({"name":"f2","target":{"id":"nic-1"}})"},

    // Network ACLs and their rules.
    {"rules: nothing but the version",
     Calls(&Client::GetNetworkAclsNetworkACLIDRules, {.Direction = "", .NetworkACLID = "a1"}),
     "GET", "/network_acls/a1/rules?version=2019-01-01", kNoBody},
    {"rules: a limit of 0 is sent",
     Calls(&Client::GetNetworkAclsNetworkACLIDRules, {.Limit = 0, .NetworkACLID = "a1"}), "GET",
     "/network_acls/a1/rules?limit=0&version=2019-01-01", kNoBody},
    {"an ACL rename without a name", Calls(&Client::PatchNetworkAclsID, {.ID = "a1"}), "PATCH",
     "/network_acls/a1?version=2019-01-01", "{}"},
    {"a rule: ports of 0 are left out, a present code of 0 is written, an empty before is {}",
     Calls(&Client::PostNetworkAclsNetworkACLIDRules,
           {.Body = {.Before = net::PostNetworkAclsNetworkACLIDRulesParamsBodyBefore{},
                     .Code = 0,
                     .PortMax = 0,
                     .PortMin = 0},
            .NetworkACLID = "a1"}),
     "POST", "/network_acls/a1/rules?version=2019-01-01", R"({"before":{},"code":0})"},
    {"a rule update with every key",
     Calls(&Client::PatchNetworkAclsNetworkACLIDRulesID,
           {.Body = {.Action = "allow",
                     .Before = net::PatchNetworkAclsNetworkACLIDRulesIDParamsBodyBefore{.ID = "r0"},
                     .Code = 3,
                     .Destination = "0.0.0.0/0",
                     .Direction = "ingress",
                     .Name = "r",
                     .PortMax = 443,
                     .PortMin = 80,
                     .Protocol = "tcp",
                     .Source = "10.0.0.0/8",
                     .SourcePortMax = 2,
                     .SourcePortMin = 1,
                     .Type = 8},
            .ID = "r1",
            .NetworkACLID = "a1"}),
     "PATCH", "/network_acls/a1/rules/r1?version=2019-01-01",
     R"({"action":"allow","before":{"id":"r0"},"code":3,"destination":"0.0.0.0/0",)"
     R"("direction":"ingress","name":"r","port_max":443,"port_min":80,"protocol":"tcp",)"
     R"("source":"10.0.0.0/8","source_port_max":2,"source_port_min":1,"type":8})"},
    {"an empty rule list is left out",
     Calls(&Client::PostNetworkAcls, {.Body = {.Rules = List<net::RulesItems0>({})}}), "POST",
     "/network_acls?version=2019-01-01", "{}"},
    {"an absent rule is written as null",
     Calls(&Client::PostNetworkAcls, {.Body = {.Rules = List<net::RulesItems0>({std::nullopt})}}),
     "POST", "/network_acls?version=2019-01-01", R"({"rules":[null]})"},
    {"a rule item's code and type bounds are texts",
     Calls(&Client::PostNetworkAcls, {.Body = {.Rules = List<net::RulesItems0>({net::RulesItems0{
                                                   .CodeMax = "8",
                                                   .CodeMin = "0",
                                                   .PortMin = 0,
                                                   .TypeMax = "255",
                                                   .TypeMin = "0"}})}}),
     "POST", "/network_acls?version=2019-01-01",
     R"({"rules":[{"code_max":"8","code_min":"0","type_max":"255","type_min":"0"}]})"},

    // Public gateways.
    {"a gateway always names its VPC and zone, as null when absent",
     Calls(&Client::PostPublicGateways, {}), "POST", "/public_gateways?version=2019-01-01",
     R"({"vpc":null,"zone":null})"},
    {"an empty floating IP part beside them",
     Calls(&Client::PostPublicGateways,
           {.Body = {.FloatingIP = net::PostPublicGatewaysParamsBodyFloatingIP{}}}),
     "POST", "/public_gateways?version=2019-01-01", R"({"floating_ip":{},"vpc":null,"zone":null})"},
    {"an empty VPC filter is not sent", Calls(&Client::GetPublicGateways, {.VpcID = ""}), "GET",
     "/public_gateways?version=2019-01-01", kNoBody},
    {"a gateway rename without a name", Calls(&Client::PatchPublicGatewaysID, {.ID = "g1"}),
     "PATCH", "/public_gateways/g1?version=2019-01-01", "{}"},

    // Security groups.
    {"groups: nothing but the version",
     Calls(&Client::GetSecurityGroups, {.Start = "", .VpcID = ""}), "GET",
     "/security_groups?version=2019-01-01", kNoBody},
    {"groups: a limit of 0 is sent", Calls(&Client::GetSecurityGroups, {.Limit = 0}), "GET",
     "/security_groups?limit=0&version=2019-01-01", kNoBody},
    {"a new rule always says its direction and protocol",
     Calls(&Client::PostSecurityGroupsSecurityGroupIDRules,
           {.Body = {.PortMin = 0, .Protocol = "tcp"}, .SecurityGroupID = "sg1"}),
     "POST", "/security_groups/sg1/rules?version=2019-01-01",
     R"({"direction":null,"protocol":"tcp"})"},
    {"a new rule with a present code of 0 and a remote",
     Calls(&Client::PostSecurityGroupsSecurityGroupIDRules,
           {.Body = {.Code = 0,
                     .Protocol = "icmp",
                     .Remote =
                         net::PostSecurityGroupsSecurityGroupIDRulesParamsBodyRemote{
                             .Address = "a", .CidrBlock = "c", .Crn = "k", .ID = "i"}},
            .SecurityGroupID = "sg1"}),
     "POST", "/security_groups/sg1/rules?version=2019-01-01",
     R"({"code":0,"direction":null,"protocol":"icmp",)"
     R"("remote":{"address":"a","cidr_block":"c","crn":"k","id":"i"}})"},
    {"a rule update cannot send 0",
     Calls(&Client::PatchSecurityGroupsSecurityGroupIDRulesID,
           {.Body = {.Code = 0, .PortMax = 0, .PortMin = 0, .Type = 0},
            .ID = "r1",
            .SecurityGroupID = "sg1"}),
     "PATCH", "/security_groups/sg1/rules/r1?version=2019-01-01", "{}"},
    {"a group without rules or VPC",
     Calls(&Client::PostSecurityGroups, {.Body = {.Rules = List<net::RulesItems0>({})}}), "POST",
     "/security_groups?version=2019-01-01", "{}"},
    {"a group with an absent rule and an empty VPC part",
     Calls(&Client::PostSecurityGroups, {.Body = {.Rules = List<net::RulesItems0>({std::nullopt}),
                                                  .Vpc = net::PostSecurityGroupsParamsBodyVpc{}}}),
     "POST", "/security_groups?version=2019-01-01", R"({"rules":[null],"vpc":{}})"},
};

// Runs each row by itself: Answer makes a new logged-in context and a new transport, registers the
// expected method and url, runs the call and copies out the body of the first request. Requests
// from one row are thus out of reach of the next, and rows can be added or reordered without
// touching the others. The result of the call is discarded, so an error returned for status 299
// does not in itself fail the test.
TEST(NetworkRequests, QueryAndBodyFormsAreAsDeclared) {
  // Rows are taken by reference, since copying one would also copy its std::function and the
  // parameter record held inside.
  for (const Case& c : kCases) {
    // Adds the row's name to failures reported during this pass of the loop, including those
    // raised inside Answer. Without it a mismatch would point at an assertion that the whole table
    // shares, with no hint of the row.
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that each row starts with no value. Answer writes to it only
    // when the transport has recorded a request, so a variable kept outside the loop could carry
    // one row's body into the next comparison.
    std::optional<std::string> sent;
    // Only the request counts here; the answer fits no operation.
    (void)operation_cases::Answer(c.call, c.method, c.url, {.status = 299}, &sent);
    // Compares presence as well as text: an absent body equals kNoBody but not {}, and the reverse
    // holds for a body of {}. The value can still be read here, after Answer has returned and its
    // transport is gone, because the body was copied into sent.
    EXPECT_EQ(sent, c.body);
  }
}

}  // namespace
