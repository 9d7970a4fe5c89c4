/*
 * Manages floating IPs: list, show, create, change and delete. A command that takes an argument
 * checks it first, so a wrong call ends before the client is used; then it announces the request
 * and calls the client. An error from the client goes to Fail with a translated text for the
 * operation. The list gathers its pages before it shows them; show, create and change print the
 * returned record through the same detail rows.
 */
#include "plugin/commands/zu/network/floating_ips.h"

#include <string>

#include "models/floating_ip.h"
#include "platform/text/printf.h"
#include "plugin/commands/zu/network/labels.h"
#include "plugin/i18n/i18n.h"
#include "plugin/utils/network_cells.h"

namespace plugin::commands::zu::network {
namespace {

using client::network::PatchFloatingIpsIDBody;
using client::network::PatchFloatingIpsIDParamsBodyTarget;
using client::network::PostFloatingIpsBody;
using client::network::PostFloatingIpsParamsBodyResourceGroup;
using client::network::PostFloatingIpsParamsBodyTarget;
using client::network::PostFloatingIpsParamsBodyZone;
using i18n::T;
using metadata::zu::kNICIDFlag;
using metadata::zu::kZoneFlag;

// Unlike other lists, this one shows the resource group long; the detail has a Target IP row
// only for a floating IP that is bound.
constexpr auto& kFloatingIPColumns = utils::kFloatingIPColumns<Labels, true>;
constexpr auto& kFloatingIPRows = utils::kFloatingIPRows<Labels, true>;

}  // namespace

FloatingIPs::FloatingIPs(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::network::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> FloatingIPs::List(const platform::cli::Context& c) {
  const std::string zone = c.String(kZoneFlag);
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  Progress(
      c, T("Listing floating IPs under account {{.AccountName}} as user {{.Username}}...", Who()));
  // CollectPages calls the lambda with the start of a page and finds the records in the member
  // named below. Zone and group go into the request along with the start; left out after the first
  // page, they would let records of other zones and groups in.
  auto ips = CollectPages(
      [&](const std::string& start) {
        return Client->GetFloatingIps({.ResourceGroupID = group, .Start = start, .ZoneName = zone});
      },
      &client::network::GetFloatingIpsOKBody::FloatingIps);
  // After an error nothing is listed, not even pages already read.
  if (!ips) return Fail(ips.error(), T("Failed to list floating IPs."));
  return ShowList(c, *ips, kFloatingIPColumns);
}

platform::Result<void> FloatingIPs::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("floating IP id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting floating IP {{.FloatingIPID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"FloatingIPID", id}})));
  auto ip = Client->GetFloatingIpsID({.ID = id});
  if (!ip) return Fail(ip.error(), T("Failed to get floating IP."));
  return ShowDetail(c, ip->Payload, kFloatingIPRows);
}

// Makes a floating IP either in a zone or bound to a network interface, so one of the two flags
// must carry a value, and not both. The resource group is resolved next, then the body is built
// and posted.
platform::Result<void> FloatingIPs::Create(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("floating IP name is required"))) return *wrong;
  const std::string& name = c.Args()[0];
  const std::string zone = c.String(kZoneFlag);
  const std::string nic = c.String(kNICIDFlag);
  // An empty value counts as missing: a zone flag given as '' with no interface ends here.
  if (zone.empty() && nic.empty()) {
    return utils::FailWithError(
        platform::text::Sprintf("%s: %s, %s", T("One of these flags is required"), kZoneFlag,
                                kNICIDFlag),
        UI);
  }
  if (!zone.empty() && !nic.empty()) {
    return utils::FailWithError(
        platform::text::Sprintf("%s :%s, %s", T("Only one of these flags can be used"), kZoneFlag,
                                kNICIDFlag),
        UI);
  }
  // Gives the ID for the body and the name for the progress line. Its error is returned as it is,
  // without Fail, and nothing has been created by then.
  auto group = ResourceGroup(c);
  if (!group) return group.error();
  Progress(c, T("Creating floating IP {{.FloatingIPName}} in resource group {{.ResourceGroup}} "
                "under account {{.AccountName}} as user {{.Username}}...",
                Who({{"FloatingIPName", name}, {"ResourceGroup", group->Name}})));
  // The test above is on the values, the parts follow the flags given: "--zone '' --nic-id X"
  // sends both.
  PostFloatingIpsBody body{
      .Name = name, .ResourceGroup = PostFloatingIpsParamsBodyResourceGroup{.ID = group->ID}};
  // With the zone flag alone Target stays unset, and with the interface flag alone Zone does.
  if (c.IsSet(kNICIDFlag)) body.Target = PostFloatingIpsParamsBodyTarget{.ID = nic};
  if (c.IsSet(kZoneFlag)) body.Zone = PostFloatingIpsParamsBodyZone{.Name = zone};
  auto ip = Client->PostFloatingIps({.Body = body});
  if (!ip) return Fail(ip.error(), T("Failed to create floating IP."));
  return ShowDetail(c, ip->Payload, kFloatingIPRows);
}

platform::Result<void> FloatingIPs::Set(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("floating IP ID is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  const std::string name = c.String(metadata::zu::kNameFlag);
  const std::string nic = c.String(kNICIDFlag);
  // Values count, not the presence of a flag: name '' with no interface is refused, name 'web'
  // alone passes.
  if (name.empty() && nic.empty()) {
    return utils::FailWithError(T("Please pass at least one of the flags"), UI);
  }
  Progress(c, T("Updating floating IP {{.FloatingIPID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"FloatingIPID", id}})));
  // A new name and an interface go together in one request, as the usage line allows, rather
  // than the interface being dropped while the command reports success.
  PatchFloatingIpsIDBody body{.Name = name};
  // Left unset without an interface, so a plain rename names no target.
  if (!nic.empty()) body.Target = PatchFloatingIpsIDParamsBodyTarget{.ID = nic};
  auto ip = Client->PatchFloatingIpsID({.Body = body, .ID = id});
  if (!ip) return Fail(ip.error(), T("Failed to update floating IP."));
  return ShowDetail(c, ip->Payload, kFloatingIPRows);
}

// ConfirmAndDelete gets the texts and, as a lambda, the request, so building the arguments here
// deletes nothing. The question and the closing line need the ID alone; the progress line also
// takes the account and user from Who.
platform::Result<void> FloatingIPs::Delete(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("floating IP ID is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete Floating IP {{.FloatingIPID}} and cannot be undone. "
                     "Continue?",
                     {{"FloatingIPID", id}}),
       .progress = T("Deleting floating IP {{.FloatingIPID}} under account {{.AccountName}} as "
                     "user {{.Username}}...",
                     Who({{"FloatingIPID", id}})),
       .done = T("Floating IP {{.FloatingIPID}} is deleted.", {{"FloatingIPID", id}}),
       .failed = T("Failed to delete floating IP.")},
      [&] { return Client->DeleteFloatingIpsID({.ID = id}); });
}

}  // namespace plugin::commands::zu::network
