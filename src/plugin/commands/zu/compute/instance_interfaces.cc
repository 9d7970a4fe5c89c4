// instance-network-interfaces, instance-network-interface and instance-network-interface-update,
// and the creation and deletion of an interface, which no command reaches.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/network_interface.h"
#include "platform/text/number.h"
#include "platform/text/printf.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using metadata::zu::kPortSpeedFlag;
using models::InstanceNetworkInterface;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;
using utils::Itoa;

// The flags of the interface creation: no command declares them, as no command creates one.
constexpr std::string_view kIPV4Flag = "ipv4";
constexpr std::string_view kIPV6Flag = "ipv6";
// This flag and the next each take several values in one string, separated by commas.
constexpr std::string_view kSecondaryAddressesFlag = "secondary-addresses";
constexpr std::string_view kSecurityGroupIDsFlag = "security-group-ids";

// The list shows one line for each interface, so fields that can hold many values are shortened or
// left to the detail.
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
       // Marks only whether there are floating IPs: one or five both show "{...}", while an absent
       // list and an empty one both show "-". The presence test must come first, because the list
       // is optional.
       return std::string(n.FloatingIps && !n.FloatingIps->empty() ? "{...}" : "-");
     }},
    {&Labels::Created, [](const InstanceNetworkInterface& n) { return HumanizeDate(n.CreatedAt); }},
    {&Labels::Status, [](const InstanceNetworkInterface& n) { return n.Status; }},
};

// Unlike the list, the detail puts the status before the creation time, and shows every
// secondary address and security group on a row of its own.
void PrintInterface(utils::UI& ui, const InstanceNetworkInterface& n) {
  // The column tables name their labels through member pointers; this function adds its rows
  // itself and so needs the actual Labels object.
  const Labels& labels = Labels::Get();
  std::vector<std::string> groups;
  // SecurityGroups is optional. When it is absent, groups stays empty and the series below gets no
  // values, the same as for an empty list.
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
  // An absent list of secondary addresses is replaced by an empty one, so AddSeries does not have
  // to tell the two apart.
  table.AddSeries(labels.SecondaryAddress,
                  n.SecondaryAddresses.value_or(std::vector<std::string>{}));
  table.AddSeries(labels.SecurityGroups, std::move(groups));
  table.Add(labels.Status, n.Status);
  table.Add(labels.Created, HumanizeDate(n.CreatedAt));
  table.Print(ui);
}

}  // namespace

// Lists the interfaces of one instance with a single request, without collecting pages.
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

// Takes the instance ID first and the interface ID second, and prints through PrintInterface, as
// the update and the creation do.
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

// Changes the name, the port speed or both, and shows the interface as the response returns it.
Instances::Result Instances::InterfaceSet(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and interface id are required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& nic = c.Args()[1];
  const std::string name = c.String(metadata::zu::kNameFlag);
  const std::int64_t speed = c.Int64(kPortSpeedFlag);
  // Empty and zero stand for a flag that was not given, so a port speed of 0 passed alone is
  // refused just like no flags at all. One flag is enough: a name of "web" without a speed passes,
  // and the body then holds "web" and 0.
  if (name.empty() && speed == 0) {
    return utils::FailWithError(T("Please pass at least one of the flags."), UI);
  }
  // The line calls the interface's ID its name.
  Progress(c, T("Updating network interface {{.VnicName}} of instance {{.InstanceID}} under "
                "account {{.AccountName}} as user {{.Username}}...",
                Who({{"VnicName", nic}, {"InstanceID", instance}})));
  // Both values go into the body as they were read, including one that is empty or zero because
  // its flag was missing.
  auto updated = Client->PatchInstancesInstanceIDNetworkInterfacesID(
      {.Body = {.Name = name, .PortSpeed = speed}, .ID = nic, .InstanceID = instance});
  if (!updated) return Fail(updated.error());
  return Show(c, updated->Payload, PrintInterface);
}

// Takes four arguments in the order name, instance ID, subnet ID and port speed, with the
// addresses and security groups coming from flags. Everything is read and checked before the
// progress line, so bad input sends no request.
Instances::Result Instances::CreateInterface(const Context& c) {
  if (auto wrong = ExactArgs(c, 4, T("Missing required parameters, please check help."))) {
    return *wrong;
  }
  const std::vector<std::string>& args = c.Args();
  const std::string& name = args[0];
  const std::string& instance = args[1];
  // "100" gives 100. Text that is not a number gives no value, which is kept apart from a parsed 0
  // by the optional; a 0 therefore goes on into the body.
  const std::optional<std::int64_t> speed = platform::text::ParseNumber<std::int64_t>(args[3]);
  if (!speed) {
    return utils::FailWithError(T("port speed should be a number in Mbps. eg: 100."), UI);
  }
  const std::vector<std::string> addresses =
      utils::CommaSeparated(c.String(kSecondaryAddressesFlag));
  // The targeted group, not a flag: the creation reads no resource-group flag.
  const auto group = Steps::Context.CurrentResourceGroup();
  // The resource group is identified to the API by its GUID; its name is used only in the progress
  // line. The subnet is the third argument. An IP flag that was not given leaves an empty string
  // in its field.
  client::compute::PostInstancesInstanceIDNetworkInterfacesBody body{
      .Name = name,
      .PortSpeed = *speed,
      .PrimaryIPV4Address = c.String(kIPV4Flag),
      .PrimaryIPV6Address = c.String(kIPV6Flag),
      .ResourceGroup = {{.ID = group.GUID}},
      .Subnet = {{.ID = args[2]}},
  };
  // Set only when there is at least one address, so that without the flag the optional field stays
  // absent instead of holding an empty list.
  if (!addresses.empty()) body.SecondaryAddresses = addresses;
  for (const std::string& id : utils::CommaSeparated(c.String(kSecurityGroupIDsFlag))) {
    // The list is created at the first ID, so with no IDs the field stays absent. For "a,b" the
    // first pass creates the list and adds a, and the second only adds b.
    if (!body.SecurityGroups) body.SecurityGroups.emplace();
    body.SecurityGroups->push_back(client::compute::SecurityGroupsItems0{.ID = id});
  }
  // The group name comes from the context, not from the command line, and its control characters
  // are escaped so that it cannot disturb the terminal output.
  Progress(c, T("Creating network interface {{.VnicName}} for instance {{.InstanceID}} in "
                "resource group {{.GroupName}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"VnicName", name},
                     {"InstanceID", instance},
                     {"GroupName", platform::text::EscapeControls(group.Name)}})));
  // The body is moved into the request and must not be read after this call.
  auto created = Client->PostInstancesInstanceIDNetworkInterfaces(
      {.Body = std::move(body), .InstanceID = instance});
  if (!created) return Fail(created.error());
  return Show(c, created->Payload, PrintInterface);
}

// Deletes an interface after a confirmation, with the same two arguments in the same order as
// GetInterface.
Instances::Result Instances::DeleteInterface(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and interface id are required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& nic = c.Args()[1];
  // The question is asked before the progress line, and the closing line reports a finished
  // deletion, so ConfirmAndDelete receives all three texts together with the request.
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete network interface {{.Interfaceid}} and cannot be undone. "
                     "Continue?",
                     {{"Interfaceid", nic}}),
       .progress = T("Deleting network interface {{.Interfaceid}} from instance {{.InstanceID}} "
                     "under account {{.AccountName}} as user {{.Username}}...",
                     Who({{"Interfaceid", nic}, {"InstanceID", instance}})),
       .done = T("Network interface {{.Interfaceid}} is deleted.", {{"Interfaceid", nic}})},
      [&] {
        // Both IDs are captured by reference and used while this method is still running.
        return Client->DeleteInstancesInstanceIDNetworkInterfacesID(
            {.ID = nic, .InstanceID = instance});
      });
}

}  // namespace plugin::commands::zu::compute
