// instance-network-interfaces, instance-network-interface and instance-network-interface-update.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/network_interface.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::InstanceNetworkInterface;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;
using utils::Itoa;

// The catalogue does not declare a port speed for the update, so from the command line it reads 0.
constexpr std::string_view kPortSpeedFlag = "port-speed";

constexpr Column<InstanceNetworkInterface> kInterfaceColumns[] = {
    {&Labels::ID, [](const InstanceNetworkInterface& n) { return n.ID; }},
    {&Labels::Name, [](const InstanceNetworkInterface& n) { return n.Name; }},
    {&Labels::Type, [](const InstanceNetworkInterface& n) { return n.Type; }},
    {&Labels::Subnet,
     [](const InstanceNetworkInterface& n) { return HumanizeTolvaID(n.Subnet, true); }},
    {&Labels::PrimaryAddress,
     [](const InstanceNetworkInterface& n) { return n.PrimaryIPV4Address; }},
    {&Labels::Speed, [](const InstanceNetworkInterface& n) { return Itoa(n.PortSpeed); }},
    {&Labels::FloatIPs,
     [](const InstanceNetworkInterface& n) {
       return std::string(n.FloatingIps && !n.FloatingIps->empty() ? "{...}" : "-");
     }},
    {&Labels::Created, [](const InstanceNetworkInterface& n) { return HumanizeDate(n.CreatedAt); }},
    {&Labels::Status, [](const InstanceNetworkInterface& n) { return n.Status; }},
};

// Unlike the list, the detail puts the status before the creation time, and shows every
// secondary address and security group on a row of its own.
void PrintInterface(utils::UI& ui, const InstanceNetworkInterface& n) {
  const Labels& labels = Labels::Get();
  std::vector<std::string> groups;
  if (n.SecurityGroups) {
    for (const auto& group : *n.SecurityGroups) groups.push_back(HumanizeTolvaID(group, false));
  }
  utils::DetailTable table;
  table.Add(labels.ID, n.ID);
  table.Add(labels.Name, n.Name);
  table.Add(labels.Type, n.Type);
  table.Add(labels.Subnet, HumanizeTolvaID(n.Subnet, false));
  table.Add(labels.Speed, Itoa(n.PortSpeed));
  table.Add(labels.PrimaryV4, n.PrimaryIPV4Address);
  table.AddSeries(labels.SecondaryAddress,
                  n.SecondaryAddresses.value_or(std::vector<std::string>{}));
  table.AddSeries(labels.SecurityGroups, std::move(groups));
  table.Add(labels.Status, n.Status);
  table.Add(labels.Created, HumanizeDate(n.CreatedAt));
  table.Print(ui);
}

}  // namespace

Instances::Result Instances::ListInterfaces(const Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  // The catalogue does not declare this filter here, so from the command line it reads empty.
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  Progress(c, T("Listing network interfaces of instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"InstanceID", instance}})));
  auto interfaces = Client->GetInstancesInstanceIDNetworkInterfaces(
      {.InstanceID = instance, .ResourceGroupID = group});
  if (!interfaces) return Fail(interfaces.error());
  return ShowList(c, interfaces->Payload.NetworkInterfaces, kInterfaceColumns);
}

Instances::Result Instances::GetInterface(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and interface id are required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& nic = c.Args()[1];
  Progress(c, T("Getting network interface {{.Interfaceid}} of instance {{.InstanceID}} under "
                "account {{.AccountName}} as user {{.Username}}...",
                Who({{"Interfaceid", nic}, {"InstanceID", instance}})));
  auto found =
      Client->GetInstancesInstanceIDNetworkInterfacesID({.ID = nic, .InstanceID = instance});
  if (!found) return Fail(found.error());
  return Show(c, found->Payload, PrintInterface);
}

Instances::Result Instances::InterfaceSet(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and interface id are required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& nic = c.Args()[1];
  const std::string name = c.String(metadata::zu::kNameFlag);
  const std::int64_t speed = c.Int64(kPortSpeedFlag);
  if (name.empty() && speed == 0) {
    return utils::FailWithError(T("Please pass at least one of the flags."), UI);
  }
  // The line calls the interface's ID its name.
  Progress(c, T("Updating network interface {{.VnicName}} of instance {{.InstanceID}} under "
                "account {{.AccountName}} as user {{.Username}}...",
                Who({{"VnicName", nic}, {"InstanceID", instance}})));
  auto updated = Client->PatchInstancesInstanceIDNetworkInterfacesID(
      {.Body = {.Name = name, .PortSpeed = speed}, .ID = nic, .InstanceID = instance});
  if (!updated) return Fail(updated.error());
  return Show(c, updated->Payload, PrintInterface);
}

}  // namespace plugin::commands::zu::compute
