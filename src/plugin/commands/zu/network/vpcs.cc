/*
 * Manages virtual private clouds: list, show, create, rename and delete. A command that takes an
 * argument checks the count first, so index 0 exists when it is read. The commands announce what
 * they are about to do, call the network client given to the handler in the constructor, and end
 * in a table of the answer or a failure. List reads its pages before showing them; show, create
 * and rename share the detail rows.
 */
#include "plugin/commands/zu/network/vpcs.h"

#include <string>

#include "models/vpc.h"
#include "plugin/commands/zu/network/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::network {
namespace {

using client::network::PostVpcsBody;
using client::network::PostVpcsParamsBodyDefaultNetworkACL;
using client::network::PostVpcsParamsBodyResourceGroup;
using i18n::T;
using metadata::zu::kDefaultNetworkACLIDFlag;
using models::Vpc;
using utils::Booltoa;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;

constexpr Column<Vpc> kVpcColumns[] = {
    {&Labels::ID, [](const Vpc& v) { return v.ID; }},
    {&Labels::Name, [](const Vpc& v) { return v.Name; }},
    {&Labels::Default, [](const Vpc& v) { return Booltoa(v.IsDefault); }},
    {&Labels::Created, [](const Vpc& v) { return HumanizeDate(v.CreatedAt); }},
    {&Labels::Status, [](const Vpc& v) { return v.Status; }},
    {&Labels::ResourceGroup, [](const Vpc& v) { return HumanizeTolvaID(v.ResourceGroup, true); }},
};

// The fields are those of the list, but the resource group moves up behind Default and passes
// false instead of true to HumanizeTolvaID. A new field has to be added to both tables to show in
// both.
constexpr Row<Vpc> kVpcRows[] = {
    {&Labels::ID, [](const Vpc& v) { return v.ID; }},
    {&Labels::Name, [](const Vpc& v) { return v.Name; }},
    {&Labels::Default, [](const Vpc& v) { return Booltoa(v.IsDefault); }},
    {&Labels::ResourceGroup, [](const Vpc& v) { return HumanizeTolvaID(v.ResourceGroup, false); }},
    {&Labels::Created, [](const Vpc& v) { return HumanizeDate(v.CreatedAt); }},
    {&Labels::Status, [](const Vpc& v) { return v.Status; }},
};

}  // namespace

Vpcs::Vpcs(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::network::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Vpcs::List(const platform::cli::Context& c) {
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  Progress(c, T("Listing vpcs under account {{.AccountName}} as user {{.Username}}...", Who()));
  // The member pointer below names the list inside a page's body, so CollectPages can gather the
  // records. The lambda repeats the group filter with the start of the page it is asked for.
  auto vpcs = CollectPages(
      [&](const std::string& start) {
        return Client->GetVpcs({.ResourceGroupID = group, .Start = start});
      },
      &client::network::GetVpcsOKBody::Vpcs);
  if (!vpcs) return Fail(vpcs.error(), T("Failed to list vpcs."));
  return ShowList(c, *vpcs, kVpcColumns);
}

platform::Result<void> Vpcs::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("vpc id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting vpc {{.VPCID}} under account {{.AccountName}} as user {{.Username}}...",
                Who({{"VPCID", id}})));
  auto vpc = Client->GetVpcsID({.ID = id});
  if (!vpc) return Fail(vpc.error(), T("Failed to get vpc."));
  return ShowDetail(c, vpc->Payload, kVpcRows);
}

// Fills the body in steps: default flag and name, then the network ACL if its flag was given, then
// the resource group. The request goes out after the last step, so a group that cannot be resolved
// creates nothing.
platform::Result<void> Vpcs::Create(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("vpc name is required."))) return *wrong;
  const std::string& name = c.Args()[0];
  // Without the ACL flag DefaultNetworkACL stays unset, which differs from a part with an empty
  // ID.
  PostVpcsBody body{.IsDefault = c.Bool(metadata::zu::kDefaultFlag), .Name = name};
  // Given on the command line, even empty, the part is sent.
  if (c.IsSet(kDefaultNetworkACLIDFlag)) {
    body.DefaultNetworkACL =
        PostVpcsParamsBodyDefaultNetworkACL{.ID = c.String(kDefaultNetworkACLIDFlag)};
  }
  // The body needs the ID and the progress line the name, so this must come before both.
  auto group = ResourceGroup(c);
  if (!group) return group.error();
  body.ResourceGroup = PostVpcsParamsBodyResourceGroup{.ID = group->ID};
  Progress(c, T("Creating vpc {{.VPCName}} in resource group {{.ResourceGroup}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"VPCName", name}, {"ResourceGroup", group->Name}})));
  auto vpc = Client->PostVpcs({.Body = body});
  if (!vpc) return Fail(vpc.error(), T("Failed to create vpc."));
  return ShowDetail(c, vpc->Payload, kVpcRows);
}

platform::Result<void> Vpcs::Set(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("vpc id is required."))) return *wrong;
  const std::string& id = c.Args()[0];
  const std::string name = c.String(metadata::zu::kNameFlag);
  // The name is the one thing this command changes, so an empty or missing one ends it before a
  // request is made.
  if (name.empty()) return utils::FailWithError(T("Please pass at least one of the flags."), UI);
  Progress(c, T("Updating vpc {{.VPCID}} under account {{.AccountName}} as user {{.Username}}...",
                Who({{"VPCID", id}})));
  auto vpc = Client->PatchVpcsID({.Body = {.Name = name}, .ID = id});
  if (!vpc) return Fail(vpc.error(), T("Failed to update vpc."));
  return ShowDetail(c, vpc->Payload, kVpcRows);
}

platform::Result<void> Vpcs::Delete(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("vpc id is required."))) return *wrong;
  const std::string& id = c.Args()[0];
  // The request is a lambda, so the VPC is not deleted while the texts are being built;
  // ConfirmAndDelete runs it.
  return ConfirmAndDelete(
      c,
      {.question =
           T("This will delete vpc {{.VPCID}} and cannot be undone. Continue?", {{"VPCID", id}}),
       .progress = T("Deleting vpc {{.VPCID}} under account {{.AccountName}} as user "
                     "{{.Username}}...",
                     Who({{"VPCID", id}})),
       .done = T("vpc {{.VPCID}} is deleted.", {{"VPCID", id}}),
       .failed = T("Failed to delete vpc.")},
      [&] { return Client->DeleteVpcsID({.ID = id}); });
}

}  // namespace plugin::commands::zu::network
