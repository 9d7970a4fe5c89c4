// instance-network-interface-floating-ips, instance-network-interface-floating-ip, and the -add
// and -remove that bind a floating IP to an interface and unbind it.
#include <string>

#include "client/compute/network_interfaces.h"
#include "models/floating_ip.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"
#include "plugin/utils/network_cells.h"

namespace plugin::commands::zu::compute {
namespace {

using client::compute::NetworkInterfaceFloatingIPParams;
using i18n::T;

// Unlike the account's floating-IP list, this one shows the resource group short; the detail
// keeps its Target IP row, empty, without a target.
constexpr auto& kFloatingIPColumns = utils::kFloatingIPColumns<Labels, false>;
// The detail rows for both showing and adding a floating IP, so the two commands print the same
// layout.
constexpr auto& kFloatingIPRows = utils::kFloatingIPRows<Labels, false>;

// The floating IP that the three arguments name: the instance, its interface and the address.
NetworkInterfaceFloatingIPParams Named(const platform::cli::Context& c) {
  return {.Address = c.Args()[2], .InstanceID = c.Args()[0], .NetworkInterfaceID = c.Args()[1]};
}

}  // namespace

// Takes the instance and the interface, in that order. Although the progress line leaves out the
// interface, the request is limited to it.
Instances::Result Instances::ListInterfaceFloatingIP(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and nic id are required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  // The line names the instance only.
  Progress(c, T("Listing floatingips of instance {{.InstanceID}} under account {{.AccountName}} "
                "as user {{.Username}}...",
                Who({{"InstanceID", instance}})));
  // One request fetches the list; unlike the list of actions, it is not collected page by page.
  auto ips = Client->GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
      {.InstanceID = instance, .NetworkInterfaceID = c.Args()[1]});
  if (!ips) return Fail(ips.error());
  // The list is handed over just as the payload holds it, with no step in between that turns an
  // empty list into an absent one.
  return ShowList(c, ips->Payload.FloatingIps, kFloatingIPColumns);
}

// Shows one floating IP of an interface, looked up by its address.
Instances::Result Instances::GetInterfaceFloatingIP(const Context& c) {
  // This check has to come before Named, which reads the third argument.
  if (auto wrong = ExactArgs(c, 3, T("instance id, nic id and address are required."))) {
    return *wrong;
  }
  const NetworkInterfaceFloatingIPParams ip = Named(c);
  Progress(c, T("Getting floatingip {{.FloatingIP}} of instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"FloatingIP", ip.Address}, {"InstanceID", ip.InstanceID}})));
  // The same parameter struct serves the get, put and delete requests, so the three commands
  // address a floating IP in the same way.
  auto found =
      Client->GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(ip);
  if (!found) return Fail(found.error());
  return ShowDetail(c, found->Payload, kFloatingIPRows);
}

// Binds the address to the interface. No confirmation is asked, unlike for the removal.
Instances::Result Instances::AddInterfaceFloatingIP(const Context& c) {
  if (auto wrong = ExactArgs(c, 3, T("instance id, nic id and address are required."))) {
    return *wrong;
  }
  const NetworkInterfaceFloatingIPParams ip = Named(c);
  Progress(c, T("Creating floatingip {{.FloatingIP}} for instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"FloatingIP", ip.Address}, {"InstanceID", ip.InstanceID}})));
  // The address is part of the resource's path and the request is a PUT, so the caller chooses
  // which floating IP is bound; no body is passed.
  auto bound =
      Client->PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(ip);
  if (!bound) return Fail(bound.error());
  // The detail is printed from the response to the binding, without a second request to read it
  // back.
  return ShowDetail(c, bound->Payload, kFloatingIPRows);
}

// Unbinds the address from the interface after a confirmation. The texts speak of deleting, but
// the request addresses the floating IP under its interface; releasing it from the account is the
// separate command floating-ip-release.
Instances::Result Instances::RemoveInterfaceFloatingIP(const Context& c) {
  if (auto wrong = ExactArgs(c, 3, T("instance id, nic id and address are required."))) {
    return *wrong;
  }
  const NetworkInterfaceFloatingIPParams ip = Named(c);
  // The placeholders differ between the texts, Floatingip in the question and FloatingipID in the
  // others. Each must match the key passed beside it, and all of them carry the address.
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete floatingip {{.Floatingip}} and cannot be undone. Continue?",
                     {{"Floatingip", ip.Address}}),
       .progress = T("Deleting floatingip {{.FloatingipID}} from instance {{.InstanceID}} under "
                     "account {{.AccountName}} as user {{.Username}}...",
                     Who({{"FloatingipID", ip.Address}, {"InstanceID", ip.InstanceID}})),
       .done = T("Floatingip {{.FloatingipID}} is deleted.", {{"FloatingipID", ip.Address}})},
      [&] {
        // Sent by ConfirmAndDelete, not here. The lambda refers to the local ip, which lives until
        // ConfirmAndDelete returns.
        return Client
            ->DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(ip);
      });
}

}  // namespace plugin::commands::zu::compute
