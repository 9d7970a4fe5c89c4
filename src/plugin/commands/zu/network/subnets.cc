/*
 * Manages the subnets of VPCs: list, show, create, change and delete. The commands reject wrong
 * arguments or flags before they call the client, then announce the request and turn its answer
 * into a table or its error into a failure. The list reads its pages under one set of filters;
 * show, create and change print the returned record through the same detail rows. Delete hands its
 * request to ConfirmAndDelete.
 */
#include "plugin/commands/zu/network/subnets.h"

#include <string>
#include <string_view>
#include <utility>

#include "models/subnet.h"
#include "platform/text/printf.h"
#include "plugin/commands/zu/network/labels.h"
#include "plugin/i18n/i18n.h"
#include "plugin/utils/network_cells.h"

namespace plugin::commands::zu::network {
namespace {

using i18n::T;
using metadata::zu::kNetworkACLIDFlag;
using metadata::zu::kNetworkACLNameFlag;
using metadata::zu::kPublicGatewayFlag;
using metadata::zu::kPublicGatewayIDFlag;
using metadata::zu::kVpcIDFlag;
using metadata::zu::kVpcNameFlag;
using models::Subnet;
using utils::Atoa;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;
using utils::Itoa;

// Shared by list and detail, so a zone reads the same in both.
std::string ZoneCell(const Subnet& s) { return utils::ZoneName(s.Zone); }

// The list packs what the detail splits: both address blocks share a cell, and so do the available
// and total counts.
constexpr Column<Subnet> kSubnetColumns[] = {
    {&Labels::ID, [](const Subnet& s) { return s.ID; }},
    {&Labels::Name, [](const Subnet& s) { return s.Name; }},
    {&Labels::IPVersion, [](const Subnet& s) { return s.IPVersion; }},
    {&Labels::SubnetCIDR,
     [](const Subnet& s) {
       // The blank belongs to the IPv4 part, so an IPv6-only subnet gets no leading one: blocks A
       // and B give "A B", B alone gives "B".
       return (s.IPV4CidrBlock.empty() ? "" : s.IPV4CidrBlock + " ") + s.IPV6CidrBlock;
     }},
    {&Labels::Addresses,
     [](const Subnet& s) {
       // Available before total: 251 free of 256 reads "251/256". IPv6 addresses are not counted.
       return Itoa(s.AvailableIPV4AddressCount) + "/" + Itoa(s.TotalIPV4AddressCount);
     }},
    {&Labels::ACL, [](const Subnet& s) { return HumanizeTolvaID(s.NetworkACL, true); }},
    {&Labels::Gateway, [](const Subnet& s) { return HumanizeTolvaID(s.PublicGateway, true); }},
    {&Labels::Created, [](const Subnet& s) { return HumanizeDate(s.CreatedAt); }},
    {&Labels::Status, [](const Subnet& s) { return s.Status; }},
    {&Labels::VPC, [](const Subnet& s) { return HumanizeTolvaID(s.Vpc, true); }},
    {&Labels::Zone, ZoneCell},
    {&Labels::ResourceGroup,
     [](const Subnet& s) { return HumanizeTolvaID(s.ResourceGroup, true); }},
};

// Entries with a third function appear on condition: the IPv6 row needs a non-empty block and the
// gateway row a gateway. The other rows carry no condition. HumanizeTolvaID gets false here and
// true in the list, so an entry copied from one table to the other needs its flag changed.
constexpr Row<Subnet> kSubnetRows[] = {
    {&Labels::ID, [](const Subnet& s) { return s.ID; }},
    {&Labels::Name, [](const Subnet& s) { return s.Name; }},
    {&Labels::IPVersion, [](const Subnet& s) { return s.IPVersion; }},
    {&Labels::IPV4CIDR, [](const Subnet& s) { return Atoa(s.IPV4CidrBlock); }},
    {&Labels::IPV6CIDR, [](const Subnet& s) { return s.IPV6CidrBlock; },
     [](const Subnet& s) { return !s.IPV6CidrBlock.empty(); }},
    {&Labels::AddrAvailable, [](const Subnet& s) { return Itoa(s.AvailableIPV4AddressCount); }},
    {&Labels::AddrTotal, [](const Subnet& s) { return Itoa(s.TotalIPV4AddressCount); }},
    {&Labels::ACL, [](const Subnet& s) { return HumanizeTolvaID(s.NetworkACL, false); }},
    {&Labels::Gateway, [](const Subnet& s) { return HumanizeTolvaID(s.PublicGateway, false); },
     [](const Subnet& s) { return s.PublicGateway.has_value(); }},
    {&Labels::Created, [](const Subnet& s) { return HumanizeDate(s.CreatedAt); }},
    {&Labels::Status, [](const Subnet& s) { return s.Status; }},
    {&Labels::Zone, ZoneCell},
    {&Labels::VPC, [](const Subnet& s) { return HumanizeTolvaID(s.Vpc, false); }},
    {&Labels::ResourceGroup,
     [](const Subnet& s) { return HumanizeTolvaID(s.ResourceGroup, false); }},
};

}  // namespace

Subnets::Subnets(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::network::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Subnets::List(const platform::cli::Context& c) {
  // A filter by ID and the same filter by name exclude each other, whatever their values.
  for (const auto& [id, name] :
       {std::pair{kVpcIDFlag, kVpcNameFlag}, std::pair{kNetworkACLIDFlag, kNetworkACLNameFlag}}) {
    // The pairs are tested one by one: a VPC ID with a VPC name is refused, but a VPC ID with an
    // ACL name passes.
    if (c.IsSet(id) && c.IsSet(name)) {
      return utils::FailWithError(
          platform::text::Sprintf("%s :--%s, --%s", T("Only one of these flags can be used"), id,
                                  name),
          UI);
    }
  }
  // Read once and kept const, as the basis for the request of each page.
  const client::network::GetSubnetsParams filters{
      .NetworkACLID = c.String(kNetworkACLIDFlag),
      .NetworkACLName = c.String(kNetworkACLNameFlag),
      .ResourceGroupID = c.String(metadata::zu::kResourceGroupIDFlag),
      .VpcID = c.String(kVpcIDFlag),
      .VpcName = c.String(kVpcNameFlag),
      .ZoneName = c.String(metadata::zu::kZoneFlag)};
  Progress(c, T("Listing subnets under account {{.AccountName}} as user {{.Username}}...", Who()));
  auto subnets = CollectPages(
      [&](const std::string& start) {
        // A fresh copy per page, so that just Start differs and the filters hold to the last page.
        client::network::GetSubnetsParams page = filters;
        page.Start = start;
        return Client->GetSubnets(page);
      },
      &client::network::GetSubnetsOKBody::Subnets);
  if (!subnets) return Fail(subnets.error(), T("Failed to list subnets."));
  return ShowList(c, *subnets, kSubnetColumns);
}

platform::Result<void> Subnets::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("subnet id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting Subnet {{.SubnetID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({}, {{"SubnetID", id}})));
  auto subnet = Client->GetSubnetsID({.ID = id});
  if (!subnet) return Fail(subnet.error());
  return ShowDetail(c, subnet->Payload, kSubnetRows);
}

// Takes name, VPC ID and zone name in that order; the address block comes from a required flag.
// That flag is checked before the resource group is resolved, so a call without it ends early. ACL
// and gateway are optional.
platform::Result<void> Subnets::Create(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 3, T("Missing parameters, please check command help"))) {
    return *wrong;
  }
  const std::string& name = c.Args()[0];
  const std::string cidr = c.String(metadata::zu::kIPV4CidrBlockFlag);
  if (cidr.empty()) return utils::FailWithError(T("--ipv4-cidr-block is required"), UI);
  const std::string acl = c.String(kNetworkACLIDFlag);
  const std::string gateway = c.String(kPublicGatewayFlag);
  // The ID goes into the body, the name into the progress line; an error is returned without Fail.
  auto group = ResourceGroup(c);
  if (!group) return group.error();
  Progress(c, T("Creating Subnet {{.SubnetName}} in resource group {{.ResourceGroup}} under "
                "account {{.AccountName}} as user {{.Username}}...",
                Who({{"ResourceGroup", group->Name}}, {{"SubnetName", name}})));
  // IPVersion is fixed to ipv4, and the check above ensures that the IPv4 block is not empty here.
  client::network::PostSubnetsBody body{
      .IPVersion = "ipv4",
      .IPV4CidrBlock = cidr,
      .Name = name,
      .ResourceGroup = client::network::PostSubnetsParamsBodyResourceGroup{.ID = group->ID},
      .Vpc = client::network::PostSubnetsParamsBodyVpc{.ID = c.Args()[1]},
      .Zone = client::network::PostSubnetsParamsBodyZone{.Name = c.Args()[2]}};
  // Tested by value, not by IsSet: an empty ACL or gateway flag leaves its part out, unlike the
  // flags of FloatingIPs::Create.
  if (!acl.empty()) body.NetworkACL = client::network::PostSubnetsParamsBodyNetworkACL{.ID = acl};
  if (!gateway.empty()) {
    body.PublicGateway = client::network::PostSubnetsParamsBodyPublicGateway{.ID = gateway};
  }
  auto subnet = Client->PostSubnets({.Body = body});
  if (!subnet) return Fail(subnet.error());
  return ShowDetail(c, subnet->Payload, kSubnetRows);
}

// Changes name, ACL and gateway in one request, in any combination but none.
platform::Result<void> Subnets::Set(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("subnet id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  const std::string name = c.String(metadata::zu::kNameFlag);
  const std::string acl = c.String(kNetworkACLIDFlag);
  // Not the flag Create reads: there the gateway comes from kPublicGatewayFlag, here from
  // kPublicGatewayIDFlag.
  const std::string gateway = c.String(kPublicGatewayIDFlag);
  if (name.empty() && acl.empty() && gateway.empty()) {
    return utils::FailWithError(T("Please pass at least one of the flags"), UI);
  }
  Progress(c, T("Updating Subnet {{.SubnetID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({}, {{"SubnetID", id}})));
  client::network::PatchSubnetsIDBody body{.Name = name};
  // With an ACL alone the gateway part stays unset, and the other way round.
  if (!acl.empty())
    body.NetworkACL = client::network::PatchSubnetsIDParamsBodyNetworkACL{.ID = acl};
  if (!gateway.empty()) {
    body.PublicGateway = client::network::PatchSubnetsIDParamsBodyPublicGateway{.ID = gateway};
  }
  auto subnet = Client->PatchSubnetsID({.Body = body, .ID = id});
  if (!subnet) return Fail(subnet.error());
  return ShowDetail(c, subnet->Payload, kSubnetRows);
}

// Once the ID is checked, ConfirmAndDelete takes over with the texts and the request; the lambda
// keeps the request from running while the arguments are built. No failure text is set here, just
// as Get, Create and Set pass Fail the error alone.
platform::Result<void> Subnets::Delete(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("subnet id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete Subnet {{.SubnetID}} and cannot be undone. Continue?",
                     {{"SubnetID", id}}),
       .progress = T("Deleting Subnet {{.SubnetID}} under account {{.AccountName}} as user "
                     "{{.Username}}...",
                     Who({}, {{"SubnetID", id}})),
       .done = T("Subnet {{.SubnetID}} is deleted.", {{"SubnetID", id}})},
      [&] { return Client->DeleteSubnetsID({.ID = id}); });
}

}  // namespace plugin::commands::zu::network
