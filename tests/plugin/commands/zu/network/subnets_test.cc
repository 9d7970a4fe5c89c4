// subnets, subnet, subnet-create, subnet-update and subnet-delete, run whole against a scripted
// API.
#include "plugin/commands/zu/network/subnets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "support/fake_ui.h"

namespace plugin::commands::zu::network {
namespace {

using support::kAsUser;

// Every part: both blocks, an ACL, a gateway, a VPC, a zone and a resource group.
constexpr char kFull[] =
    R"({"id":"sub-1","name":"web","ip_version":"both","ipv4_cidr_block":"10.0.0.0/24",)"
    R"("ipv6_cidr_block":"fd00::/64","available_ipv4_address_count":251,)"
    R"("total_ipv4_address_count":256,"created_at":"2019-06-01T09:00:00Z","status":"available",)"
    R"("network_acl":{"id":"acl-0123456789","name":"acl"},)"
    R"("public_gateway":{"id":"gw-0123456789","name":"gw"},)"
    R"("vpc":{"id":"vpc-0123456789","name":"net"},"zone":{"name":"us-south-1"},)"
    R"("resource_group":{"id":"rg-0123456789","name":"rg"}})";
// It has no address counts, ACL, gateway, VPC, zone or group, so the list must fill those cells by
// itself.
constexpr char kIPv4Only[] = R"({"id":"sub-2","name":"a","ip_version":"ipv4",)"
                             R"("ipv4_cidr_block":"10.0.1.0/24","status":"pending"})";
// With no block and no status either, this record shows which gaps stay blank and which become a
// dash.
constexpr char kNoBlock[] = R"({"id":"sub-3","name":"c","ip_version":"ipv6"})";

// References carry their whole IDs here, while the list cuts them to 8 characters:
// "acl(acl-0123456789)" against "acl(acl-0123-.)". The two counts that the list joins as 251/256
// have a row each.
const std::string kFullDetail =
    "                    \n"
    "ID               sub-1   \n"
    "Name             web   \n"
    "IPv*             both   \n"
    "IPv4 CIDR        10.0.0.0/24   \n"
    "IPv6 CIDR        fd00::/64   \n"
    "Addr available   251   \n"
    "Addr Total       256   \n"
    "ACL              acl(acl-0123456789)   \n"
    "Gateway          gw(gw-0123456789)   \n"
    "Created          3 hours ago   \n"
    "Status           available   \n"
    "Zone             us-south-1   \n"
    "VPC              net(vpc-0123456789)   \n"
    "Resource Group   rg(rg-0123456789)   \n";

class SubnetsTest : public support::CommandTest {};

TEST_F(SubnetsTest, TheListShowsBothBlocksTheAddressCountsAndShortReferences) {
  // The first reply has no next link, so the first run stops after one request and the 500 is left
  // for the second.
  server.On("GET", "/v1/subnets")
      .Reply(200, std::string(R"({"subnets":[)") + kFull + "," + kIPv4Only + "," + kNoBlock + "]}")
      .Reply(500, R"({"errors":[{"message":"boom"}]})");
  // The two blocks share a cell with a space between them: 11 + 1 + 9 = 21 characters, plus 3,
  // sets that column to 24. A subnet without a block leaves the cell blank, but a missing
  // reference is a dash. Counts that the API leaves out read as 0/0.
  ExpectRuns({
      {"three subnets",
       {"subnets", "ignored"},
       "",
       "Listing subnets" + kAsUser +
           "ID      Name   IPv*   Subnet CIDR             Addresses   ACL               "
           "Gateway          Created            Status      VPC               Zone         "
           "Resource Group   \n"
           "sub-1   web    both   10.0.0.0/24 fd00::/64   251/256     acl(acl-0123-.)   "
           "gw(gw-01234-.)   3 hours ago        available   net(vpc-0123-.)   us-south-1   "
           "rg(rg-01234-.)   \n"
           "sub-2   a      ipv4   10.0.1.0/24             0/0         -                 "
           "-                a long while ago   pending     -                 -            -   \n"
           "sub-3   c      ipv6                           0/0         -                 "
           "-                a long while ago               -                 -            -   \n"},
      {"an API error",
       {"subnets", "--json"},
       "",
       "FAILED\nboom\n\n\n",
       1,
       "FAILED\nFailed to list subnets.\n\n"},
  });
}

TEST_F(SubnetsTest, TheDetailLeavesOutTheIPv6AndGatewayRowsItHasNoValueFor) {
  server.On("GET", "/v1/subnets/sub-1").Reply(200, kFull);
  server.On("GET", "/v1/subnets/sub-3").Reply(200, kNoBlock);
  server.On("GET", "/v1/subnets/gone").Reply(404, R"({"errors":[{"message":"no subnet"}]})");
  // For kNoBlock the IPv6 CIDR and Gateway rows vanish, while IPv4 CIDR and ACL stay with a dash
  // and Status stays with nothing after it. The failed lookup expects no second message on
  // standard error, unlike the failed list above.
  ExpectRuns({
      {"every row", {"subnet", "sub-1"}, "", "Getting Subnet sub-1" + kAsUser + kFullDetail},
      {"no blocks, parts or gateway",
       {"subnet", "sub-3"},
       "",
       "Getting Subnet sub-3" + kAsUser +
           "                    \n"
           "ID               sub-3   \n"
           "Name             c   \n"
           "IPv*             ipv6   \n"
           "IPv4 CIDR        -   \n"
           "Addr available   0   \n"
           "Addr Total       0   \n"
           "ACL              -   \n"
           "Created          a long while ago   \n"
           "Status              \n"
           "Zone             -   \n"
           "VPC              -   \n"
           "Resource Group   -   \n"},
      {"not found, without a Failed line",
       {"subnet", "gone"},
       "",
       "Getting Subnet gone" + kAsUser + "FAILED\nno subnet\n\n\n",
       1},
      {"no argument", {"subnet"}, "", "FAILED\nsubnet id is required\n\n", 1},
  });
}

TEST_F(SubnetsTest, TheProgressLineColoursTheAccountAndUserButNotTheSubnet) {
  // The colour setting has to be in place before the run, as it decides how that run writes its
  // output.
  support::ColorEnv colors("true");
  server.On("GET", "/v1/subnets/sub-1").Reply(200, kFull);
  auto r = Run({"subnet", "sub-1"});
  // The sequence 36;1 switches to bold cyan and 0 resets it. The subnet's ID stands bare before
  // the first sequence, so colouring it as well would break the match.
  EXPECT_TRUE(
      r.out.starts_with("Getting Subnet sub-1 under account \x1b[36;1mTest "
                        "Account\x1b[0m as user \x1b[36;1muser@example.test\x1b[0m...\n"))
      << r.out;
}

TEST_F(SubnetsTest, CreateChecksItsArgumentsThenTheBlockThenTheGroup) {
  // Two replies serve the two runs that pass the command's own checks, "created" and then "refused
  // by the API".
  server.On("POST", "/v1/subnets")
      .Reply(201, kFull)
      .Reply(400, R"({"errors":[{"message":"bad block"}]})");
  // The first case lacks both an argument and the block, and it is the arguments that get
  // reported, so they are checked first. The detail of the created subnet is the API's answer,
  // which is why it says "web" and not the "s1" that was asked for.
  ExpectRuns({
      {"two arguments, before the block is looked at",
       {"subnet-create", "s1", "vpc-1"},
       "",
       "FAILED\nMissing parameters, please check command help\n\n",
       1},
      {"no block",
       {"subnet-create", "s1", "vpc-1", "z1", "--json"},
       "",
       "FAILED\n--ipv4-cidr-block is required\n\n",
       1},
      {"both group flags",
       {"subnet-create", "s1", "vpc-1", "z1", "--ipv4-cidr-block", "10.0.0.0/24",
        "--resource-group-id", "a", "--resource-group-name", "b"},
       "",
       "FAILED\nOnly need to specify either '--resource-group-name' or '--resource-group-id'\n\n",
       1},
      {"created",
       {"subnet-create", "s1", "vpc-1", "z1", "--ipv4-cidr-block", "10.0.0.0/24",
        "--resource-group-id", "rg-9"},
       "",
       "Creating Subnet s1 in resource group rg-9" + kAsUser + kFullDetail},
      {"refused by the API, without a Failed line",
       {"subnet-create", "s1", "vpc-1", "z1", "--ipv4-cidr-block", "fd00::/64"},
       "",
       "Creating Subnet s1 in resource group Default" + kAsUser + "FAILED\nbad block\n\n\n",
       1},
  });
  // The block goes out as typed and with ip_version "ipv4", even for fd00::/64: the command
  // doesn't judge the notation and leaves the refusal to the API. A group given by ID replaces the
  // default "rg-guid".
  EXPECT_EQ(Bodies(),
            (std::vector<std::string>{
                R"({"ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24","name":"s1",)"
                R"("resource_group":{"id":"rg-9"},"vpc":{"id":"vpc-1"},"zone":{"name":"z1"}})",
                R"({"ip_version":"ipv4","ipv4_cidr_block":"fd00::/64","name":"s1",)"
                R"("resource_group":{"id":"rg-guid"},"vpc":{"id":"vpc-1"},"zone":{"name":"z1"}})",
            }));
}

TEST_F(SubnetsTest, UpdateAndDelete) {
  server.On("PATCH", "/v1/subnets/sub-1").Reply(200, kFull);
  // The forced delete gets the 204 and the last run the 400. The declined one between the update
  // and these must use neither.
  server.On("DELETE", "/v1/subnets/sub-1")
      .Reply(204)
      .Reply(400, R"({"errors":[{"message":"subnet in use"}]})");
  const std::string asked = "This will delete Subnet sub-1 and cannot be undone. Continue?> ";
  // The force flag works on either side of the ID. Placed first, --force must not swallow "sub-1"
  // as its value, or the command would be left without an argument.
  ExpectRuns({
      {"update without a flag",
       {"subnet-update", "sub-1"},
       "",
       "FAILED\nPlease pass at least one of the flags\n\n",
       1},
      {"renamed",
       {"subnet-update", "sub-1", "--name", "web"},
       "",
       "Updating Subnet sub-1" + kAsUser + kFullDetail},
      {"delete declined", {"subnet-delete", "sub-1"}, "no\n", asked + "no\nAborted.\n"},
      {"delete forced",
       {"subnet-delete", "--force", "sub-1"},
       "",
       "Deleting Subnet sub-1" + kAsUser + "OK\nSubnet sub-1 is deleted.\n"},
      {"delete refused, without a Failed line",
       {"subnet-delete", "sub-1", "-f"},
       "",
       "Deleting Subnet sub-1" + kAsUser + "FAILED\nsubnet in use\n\n\n",
       1},
  });
  // Five runs make three requests: the update without a flag and the declined delete send nothing.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"PATCH /v1/subnets/sub-1?version=2019-01-01",
                                                 "DELETE /v1/subnets/sub-1?version=2019-01-01",
                                                 "DELETE /v1/subnets/sub-1?version=2019-01-01"}));
  // The PATCH is the first request recorded because the run before it was refused. Its body holds
  // the new name alone.
  EXPECT_EQ(server.Requests()[0].body, R"({"name":"web"})");
}

TEST_F(SubnetsTest, FiltersByIDAndByNameExcludeEachOtherAndTheRestAreSent) {
  server.On("GET", "/v1/subnets").Reply(200, R"({"subnets":[]})");
  // Here giving both flags is the conflict, even when both are empty as in --vpc-id= with
  // --vpc-name=. That differs from floating-ip-reserve, where an empty --zone beside --nic-id is
  // accepted.
  ExpectRefusals({
      {{"subnets", "--vpc-id=", "--vpc-name=", "--json"},
       "FAILED\nOnly one of these flags can be used :--vpc-id, --vpc-name\n\n"},
      {{"subnets", "--network-acl-id", "a", "--network-acl-name", "b", "--json"},
       "FAILED\nOnly one of these flags can be used :--network-acl-id, --network-acl-name\n\n"},
  });
  // An empty --vpc-id on its own is accepted and simply not sent, so the list is unfiltered.
  ExpectRuns({
      {"the other filters",
       {"subnets", "--zone", "z 1", "--vpc-name", "net", "--network-acl-id", "acl-1",
        "--resource-group-id", "rg-1", "--json"},
       "",
       "[]"},
      {"an empty ID", {"subnets", "--vpc-id", "", "--json"}, "", "[]"},
  });
  // The space in "z 1" is written as a plus sign, as in form encoding. The two refused pairs of
  // flags add no target.
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{
                "GET /v1/subnets?network_acl.id=acl-1&resource_group.id=rg-1&version=2019-01-01&"
                "vpc.name=net&zone.name=z+1",
                "GET /v1/subnets?version=2019-01-01"}));
}

TEST_F(SubnetsTest, TheACLAndGatewayAreSentWhenGiven) {
  server.On("POST", "/v1/subnets").Reply(201, kFull);
  server.On("PATCH", "/v1/subnets/sub-1").Reply(200, kFull);
  // The gateway flag is --public-gateway when creating but --public-gateway-id when updating, as
  // the last run shows. The exit codes are asserted so that the bodies are compared only after
  // every run has succeeded.
  ASSERT_EQ(Run({"subnet-create", "s1", "vpc-1", "z1", "--ipv4-cidr-block", "10.0.0.0/24",
                 "--network-acl-id", "acl-1", "--public-gateway", "gw-1", "--json"})
                .code,
            0);
  // An ACL alone is enough to satisfy the rule that an update needs at least one flag.
  ASSERT_EQ(Run({"subnet-update", "sub-1", "--network-acl-id", "acl-2", "--json"}).code, 0);
  ASSERT_EQ(
      Run({"subnet-update", "sub-1", "--name", "web", "--public-gateway-id", "gw-2", "--json"})
          .code,
      0);
  // Flags that weren't given leave no key, so the second body has no name and the third no ACL.
  // Creating still adds the default resource group.
  EXPECT_EQ(Bodies(), (std::vector<std::string>{
                          R"({"ip_version":"ipv4","ipv4_cidr_block":"10.0.0.0/24","name":"s1",)"
                          R"("network_acl":{"id":"acl-1"},"public_gateway":{"id":"gw-1"},)"
                          R"("resource_group":{"id":"rg-guid"},"vpc":{"id":"vpc-1"},)"
                          R"("zone":{"name":"z1"}})",
                          R"({"network_acl":{"id":"acl-2"}})",
                          R"({"name":"web","public_gateway":{"id":"gw-2"}})",
                      }));
}

}  // namespace
}  // namespace plugin::commands::zu::network
