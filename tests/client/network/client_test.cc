// What every network client method shares: the answer's records, failures of the transport
// passed on as they are, refused path values, and each client on its own base URL.
#include "client/network/client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/operation_cases.h"
#include "support/fake_context.h"
#include "support/fake_server.h"
#include "support/fake_transport.h"

// g++ 12 warns falsely about the members that designated initializers leave out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

namespace net = client::network;
using operation_cases::kDoc;
using operation_cases::kDocText;

class NetworkClientTest : public ::testing::Test {
 protected:
  std::unique_ptr<support::FakeContext> context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  std::unique_ptr<net::NetworkClient> network =
      net::NewClient(*context, &transport, "127.0.0.1:8443/v1");

  void Expect(const std::string& method, const std::string& url,
              support::FakeTransport::Reply reply) {
    transport.Expect(method, operation_cases::kBase + url, std::move(reply));
  }
};

TEST_F(NetworkClientTest, PayloadsAreTheDecodedAnswers) {
  Expect("GET", "/vpcs?version=2019-01-01",
         {.body = R"({"vpcs":[{"id":"v1","is_default":true},null],"limit":2,)"
                  R"("next":{"href":"https://x/v1/vpcs?start=p%2B2"},"total_count":3})"});
  const auto vpcs = network->GetVpcs({});
  ASSERT_TRUE(vpcs) << vpcs.error().message;
  ASSERT_EQ(vpcs->Payload.Vpcs->size(), 2u);
  EXPECT_EQ((*vpcs->Payload.Vpcs)[0]->ID, "v1");
  EXPECT_TRUE((*vpcs->Payload.Vpcs)[0]->IsDefault);
  EXPECT_FALSE((*vpcs->Payload.Vpcs)[1].has_value());
  EXPECT_EQ(vpcs->Payload.Next->Href, "https://x/v1/vpcs?start=p%2B2");
  EXPECT_EQ(vpcs->Payload.TotalCount, 3);

  // An empty success body holds no record, and the call fails saying so.
  Expect("GET", "/floating_ips/f1?version=2019-01-01", {.body = ""});
  const auto fip = network->GetFloatingIpsID({.ID = "f1"});
  ASSERT_FALSE(fip);
  EXPECT_EQ(fip.error().kind, platform::ErrorKind::kNoRecord);

  // An unpaged answer without its key has no items; page keys beside the items are ignored.
  Expect("GET", "/vpcs/v1/address_prefixes?version=2019-01-01", {.body = "{}"});
  const auto prefixes = network->GetVpcsVpcIDAddressPrefixes({.VpcID = "v1"});
  ASSERT_TRUE(prefixes);
  EXPECT_FALSE(prefixes->Payload.AddressPrefixes.has_value());
  Expect(
      "GET", "/security_groups/sg1/rules?version=2019-01-01",
      {.body = R"({"rules":[{"id":"r1","direction":"ingress"}],"limit":1,"next":{"href":"x"}})"});
  const auto rules = network->GetSecurityGroupsSecurityGroupIDRules({.SecurityGroupID = "sg1"});
  ASSERT_TRUE(rules);
  EXPECT_EQ((*rules->Payload.Rules)[0]->Direction, "ingress");

  // The interface PUT answers with the interface itself.
  Expect("PUT", "/security_groups/sg1/network_interfaces/n1?version=2019-01-01",
         {.status = 201, .body = R"({"id":"n1","primary_ipv4_address":"10.0.0.4"})"});
  const auto added = network->PutSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      {.ID = "n1", .SecurityGroupID = "sg1"});
  ASSERT_TRUE(added);
  EXPECT_EQ(added->Payload.PrimaryIPV4Address, "10.0.0.4");

  // A delete's 204 keeps the document it carries; an empty one has no items.
  Expect("DELETE", "/network_acls/a1?version=2019-01-01", {.status = 204, .body = kDoc});
  const auto deleted = network->DeleteNetworkAclsID({.ID = "a1"});
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->Payload.Error(), kDocText);
  Expect("DELETE", "/public_gateways/g1?version=2019-01-01", {.status = 204});
  const auto removed = network->DeletePublicGatewaysID({.ID = "g1"});
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->Payload.Error(), "");
}

TEST_F(NetworkClientTest, FailuresOfTheTransportReachTheCallerAsTheyAre) {
  const std::string url = std::string(operation_cases::kBase) + "/subnets?version=2019-01-01";
  transport.ExpectFailure("GET", url,
                          platform::MakeError("timed out", platform::ErrorKind::kTimeout));
  const auto got = network->GetSubnets({});
  ASSERT_FALSE(got);
  // The kind stays, so that a time limit is worded as such where the error is reported.
  EXPECT_EQ(got.error().kind, platform::ErrorKind::kTimeout);
  EXPECT_EQ(got.error().message, "Get " + url + ": timed out");
}

TEST_F(NetworkClientTest, PathValuesThatAddressAnotherResourceAreRefused) {
  for (const char* value : {"", ".", ".."}) {
    SCOPED_TRACE(std::string("value \"") + value + "\"");
    const auto rule =
        network->DeleteNetworkAclsNetworkACLIDRulesID({.ID = "r1", .NetworkACLID = value});
    ASSERT_FALSE(rule);
    EXPECT_TRUE(
        rule.error().message.starts_with("DeleteNetworkAclsNetworkACLIDRulesID: the path value \"" +
                                         std::string(value) + "\" for {network_acl_id}"))
        << rule.error().message;
    EXPECT_FALSE(network->GetVpcsID({.ID = value}));
  }
  EXPECT_TRUE(transport.Requests().empty());
}

// Over real sockets: two clients, each on its own loopback server, with the token and version on
// every request.
TEST(NetworkClient, EachClientSendsToItsOwnBase) {
  auto context = support::FakeContext::LoggedIn();
  support::FakeServer first, second;
  first.On("GET", "/v1/vpcs").Reply(200, R"({"vpcs":[{"name":"one"}]})");
  second.On("GET", "/v2/vpcs/a%20b").Reply(200, R"({"name":"two"})");
  auto one = net::NewClient(*context, nullptr, first.URL() + "/v1");
  auto two = net::NewClient(*context, nullptr, second.URL() + "/v2");

  const auto listed = one->GetVpcs({});
  ASSERT_TRUE(listed) << listed.error().message;
  EXPECT_EQ((*listed->Payload.Vpcs)[0]->Name, "one");
  const auto shown = two->GetVpcsID({.ID = "a b"});
  ASSERT_TRUE(shown) << shown.error().message;
  EXPECT_EQ(shown->Payload.Name, "two");

  ASSERT_EQ(first.Requests().size(), 1u);
  ASSERT_EQ(second.Requests().size(), 1u);
  EXPECT_EQ(first.Requests()[0].target, "/v1/vpcs?version=2019-01-01");
  EXPECT_EQ(second.Requests()[0].target, "/v2/vpcs/a%20b?version=2019-01-01");
  EXPECT_EQ(first.Requests()[0].Header("Authorization"), context->iam_token);
  EXPECT_EQ(first.Requests()[0].Header("Accept"), "application/json");
}

}  // namespace
