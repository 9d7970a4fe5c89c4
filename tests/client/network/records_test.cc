// The records the network client declares itself: keys in ascending order in every record its
// operations reach, the list envelopes read and written back, and the names their rules give
// failures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "client/network/client.h"
#include "client/record_walk.h"
#include "models/models.h"
#include "support/record_checks.h"

namespace {

namespace net = client::network;

// The walk starts from the client's own operation list, so the records of an operation added there
// are checked without a change here.
TEST(NetworkRecords, KeysAreDeclaredInAscendingOrder) {
  record_walk::KeyOrder().Walk(net::kOperations);
}

using support::RoundTrip;

TEST(NetworkRecords, EnvelopesReadAndWriteTheirAnswers) {
  // Each row gives a name, the record type's round trip, the answer to read and the text expected
  // back; a null text means the answer returns unchanged. Reading is more lenient than writing:
  // "{}" is accepted, yet its missing list is written as null. An interface read with only an ID
  // gains a zero creation time and null lists. The last row expects a decode error instead of
  // JSON.
  const support::RoundTripCase cases[] = {
      {"vpcs page", &RoundTrip<net::GetVpcsOKBody>,
       R"({"first":{"href":"https://x/v1/vpcs?limit=2"},"limit":2,)"
       R"("next":{"href":"https://x/v1/vpcs?start=a%2Bb"},"total_count":3,)"
       R"("vpcs":[{"created_at":"2019-01-01T10:20:30.000Z","id":"v1","is_default":true},null]})",
       nullptr},
      {"an empty answer writes the list as null", &RoundTrip<net::GetSubnetsOKBody>, "{}",
       R"({"subnets":null})"},
      {"links without href write null", &RoundTrip<net::GetFloatingIpsOKBody>,
       R"({"first":{},"floating_ips":[],"next":{}})",
       R"({"first":{"href":null},"floating_ips":[],"next":{"href":null}})"},
      {"an unpaged list is always written", &RoundTrip<net::GetVpcsVpcIDAddressPrefixesOKBody>,
       R"({"address_prefixes":null})", R"({"address_prefixes":null})"},
      {"an unpaged list ignores page keys",
       &RoundTrip<net::GetSecurityGroupsSecurityGroupIDNetworkInterfacesOKBody>,
       R"({"network_interfaces":[{"id":"n1"}],"limit":1,"total_count":1})",
       R"({"network_interfaces":[{"created_at":"0001-01-01T00:00:00.000Z","floating_ips":null,)"
       R"("id":"n1","secondary_addresses":null,"security_groups":null}]})"},
      {"ACL rules page", &RoundTrip<net::GetNetworkAclsNetworkACLIDRulesOKBody>,
       R"({"limit":10,"rules":[]})", nullptr},
      {"a page of the wrong shape", &RoundTrip<net::GetPublicGatewaysOKBody>,
       R"({"public_gateways":{}})",
       "decode error: json: cannot decode \"public_gateways\": expected an array, got an object"},
  };
  support::ExpectRoundTrips(cases);
}

// Turns the optional failure into text, with an empty string for a valid record, so that valid and
// invalid bodies fit the same table.
template <class R>
std::string Failures(const R& record) {
  const std::optional<models::ValidationError> failure = models::Validate(record);
  return failure ? failure->Error() : "";
}

TEST(NetworkRecords, RulesNameTheirFailuresByPath) {
  // Printed once for each level of nesting that has failures, so a rule broken in a nested part
  // expects it twice.
  constexpr char kHeader[] = "validation failure list:\n";
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  };
  // The list stays unset while the limit is 0. Only the missing list is reported, so a zero limit
  // adds no failure of its own.
  net::GetSubnetsOKBody subnets;
  subnets.Limit = 0;
  net::GetSecurityGroupsOKBody groups;
  // Makes the list present but empty, which satisfies the rule that it is required and leaves the
  // limit of 101 as the only failure.
  groups.SecurityGroups.emplace();
  groups.Limit = 101;
  // The path prefixes differ between records and are part of the expected text: "getSubnetsOK",
  // "body", "request body", a template name, or none for a rule item. Two failures of the same
  // record share one header, as the empty gateway body shows with its missing VPC and zone. The
  // rule ID pattern is taken from the client's constant, so that row follows a change of the
  // pattern.
  const Case cases[] = {
      {"a valid body has no failure", Failures(net::PostVpcsBody{.Name = "vpc-1"}), ""},
      {"a required list", Failures(subnets),
       std::string(kHeader) + "getSubnetsOK.subnets in body is required"},
      {"an envelope bound", Failures(groups),
       std::string(kHeader) +
           "getSecurityGroupsOK.limit in body should be less than or equal to 100"},
      {"the value list of a subnet's IP version", Failures(net::PostSubnetsBody{.IPVersion = "v4"}),
       std::string(kHeader) + "body.ip_version in body should be one of [ipv4 ipv6 both]"},
      {"an attachment's ID", Failures(net::PutSubnetsSubnetIDNetworkACLBody{.ID = "x"}),
       std::string(kHeader) + "request body.id in body must be of type uuid: \"x\""},
      {"a nested part keeps its own path",
       Failures(net::PostVpcsVpcIDAddressPrefixesBody{
           .Zone = net::PostVpcsVpcIDAddressPrefixesParamsBodyZone{.Name = "9"}}),
       std::string(kHeader) + kHeader +
           "AddressPoolPrefixTemplate.zone.name in body should match '^[A-Za-z][-A-Za-z0-9_]*$'"},
      {"the rule to place a rule before",
       Failures(net::NetworkACLRuleBody{.Before = net::NetworkACLRuleBodyBefore{.ID = "r0"}}),
       std::string(kHeader) + kHeader + "body.before.id in body should match '" +
           std::string(net::kRuleIDPattern) + "'"},
      {"a rule item names its fields bare",
       Failures(net::RulesItems0{.Action = "drop", .Direction = "in"}),
       std::string(kHeader) + "action in body should be one of [allow deny]\n" +
           "direction in body should be one of [ingress egress]"},
      {"a gateway needs its VPC and zone", Failures(net::PostPublicGatewaysBody{}),
       std::string(kHeader) + "body.vpc in body is required\nbody.zone in body is required"},
      {"a new security group rule needs its direction and protocol",
       Failures(net::PostSecurityGroupsSecurityGroupIDRulesBody{.Protocol = "gre"}),
       std::string(kHeader) + "body.direction in body is required\n" +
           "body.protocol in body should be one of [all icmp tcp udp]"},
      {"a security group rename", Failures(net::PatchSecurityGroupsIDBody{.Name = "-"}),
       std::string(kHeader) + "request body.name in body should match '^[A-Za-z][-A-Za-z0-9_]*$'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mismatch does not end the loop, so one run reports every wrong message under its case
    // name.
    EXPECT_EQ(c.got, c.want);
  }
}

}  // namespace
