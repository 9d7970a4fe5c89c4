/*
 * Turns command arguments and flags into compute API requests on instances and prints the answers.
 * The usual path is to check the input, announce the request with Progress, send it through the
 * shared Client, then return Fail with the error or show the payload. List gathers pages and
 * prints a column table, while Get, Create and Set all end in PrintInstance, so a change to its
 * rows shows in all three. Delete leaves the order of question, request and final message to
 * ConfirmAndDelete. Local checks come first so that rejected input never leads to the instance
 * request.
 */
#include "plugin/commands/zu/compute/instances.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/instance.h"
#include "models/instance_initialization.h"
#include "platform/base64/base64.h"
#include "platform/json/record.h"
#include "platform/text/number.h"
#include "platform/text/printf.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using client::compute::NetworkInterfacesItems0;
using i18n::T;
using metadata::zu::kBandwidthFlag;
using metadata::zu::kImageIDFlag;
using metadata::zu::kKeyIDsFlag;
using metadata::zu::kNetworkInterfaceFlag;
using metadata::zu::kProfileFlag;
using metadata::zu::kSubnetIDFlag;
using metadata::zu::kUserDataFlag;
using metadata::zu::kVpcIDFlag;
using metadata::zu::kZoneFlag;
using models::Instance;
using models::InstanceInitialization;
using models::InstanceInitializationKeysItems0;
using models::InstanceInitializationPassword;
using utils::HumanizeDate;
using utils::HumanizeIDHelper;
using utils::HumanizeTolvaID;
using utils::Itoa;

using NetworkInterfaces = std::optional<std::vector<std::optional<NetworkInterfacesItems0>>>;

// The nested parts of an instance can be absent, so the functions that read a field of one test it
// first and give "-" instead of dereferencing nothing.
constexpr Column<Instance> kInstanceColumns[] = {
    {&Labels::ID, [](const Instance& i) { return i.ID; }},
    {&Labels::Name, [](const Instance& i) { return i.Name; }},
    {&Labels::Address,
     [](const Instance& i) {
       return i.PrimaryNetworkInterface ? i.PrimaryNetworkInterface->PrimaryIPV4Address : "-";
     }},
    {&Labels::Profile, [](const Instance& i) { return i.Profile ? i.Profile->Name : "-"; }},
    {&Labels::Image, [](const Instance& i) { return HumanizeTolvaID(i.Image, true); }},
    {&Labels::Created, [](const Instance& i) { return HumanizeDate(i.CreatedAt); }},
    {&Labels::Status, [](const Instance& i) { return i.Status; }},
    {&Labels::VPC, [](const Instance& i) { return HumanizeTolvaID(i.Vpc, true); }},
    {&Labels::Zone, [](const Instance& i) { return i.Zone ? i.Zone->Name : "-"; }},
    {&Labels::Bandwidth, [](const Instance& i) { return Itoa(i.Bandwidth); }},
    {&Labels::ResourceGroup,
     [](const Instance& i) { return HumanizeTolvaID(i.ResourceGroup, true); }},
};

// The entries of `list` other than the one named `skipped`, when the list holds two or more;
// with no name to skip every entry counts. Absent entries are left out.
template <class R>
std::vector<const R*> Additional(const std::optional<std::vector<std::optional<R>>>& list,
                                 const std::string* skipped) {
  // The result points into the caller's list and copies nothing, so it must not outlive the
  // instance or a change to its lists.
  std::vector<const R*> out;
  // The size counts absent entries too and is tested before any name. A list of one gives nothing
  // even if its entry is not the skipped one; with "primary" skipped, the list "primary", "eth1"
  // gives just "eth1".
  if (!list || list->size() < 2) return out;
  for (const std::optional<R>& entry : *list) {
    // Entries are matched by name, not by ID, so every entry that carries the skipped name is left
    // out. The presence test must come first, because the name is read through the entry.
    if (entry && (skipped == nullptr || entry->Name != *skipped)) out.push_back(&*entry);
  }
  return out;
}

// The detail of one instance, long forms throughout. Its rows depend on the parts the instance
// has and repeat for additional interfaces and volumes, so they are added one by one.
void PrintInstance(utils::UI& ui, const Instance& in) {
  const Labels& l = Labels::Get();
  utils::DetailTable t;
  t.Add(l.ID, in.ID);
  t.Add(l.Name, in.Name);
  // Profile, CPU and GPU rows vanish when the instance lacks that part, whereas the primary
  // interface and the zone keep their rows and show "-".
  if (in.Profile) t.Add(l.Profile, in.Profile->Name);
  if (in.CPU) {
    t.Add(l.CPUArch, in.CPU->Architecture);
    t.Add(l.CPUCores, Itoa(in.CPU->Cores));
    t.Add(l.CPUFrequency, Itoa(in.CPU->Frequency));
  }
  if (in.Gpu) {
    t.Add(l.GPUCores, Itoa(in.Gpu->Cores));
    t.Add(l.GPUCount, Itoa(in.Gpu->Count));
    t.Add(l.GPUManufacturer, utils::Atoa(in.Gpu->Manufacturer));
    t.Add(l.GPUModel, utils::Atoa(in.Gpu->Model));
    t.Add(l.GPUMemory, Itoa(in.Gpu->Memory));
  }
  t.Add(l.Memory, Itoa(in.Memory));
  const auto& primary = in.PrimaryNetworkInterface;
  t.Add(l.PrimaryIntf, primary ? HumanizeIDHelper(primary->ID, primary->Name, false) : "-");
  t.Add(l.PrimaryAddress, primary ? primary->PrimaryIPV4Address : "-");
  // Without a primary interface the null pointer makes Additional skip nothing, so a list of two
  // interfaces gives two additional entries. With a primary one its name is left out, as it
  // already has its own rows above.
  for (const auto* nic : Additional(in.NetworkInterfaces, primary ? &primary->Name : nullptr)) {
    t.Add(l.AdditionalIntf, HumanizeIDHelper(nic->ID, nic->Name, false));
    t.Add(l.Address, nic->PrimaryIPV4Address);
  }
  t.Add(l.Image, HumanizeTolvaID(in.Image, false));
  // The additional volumes sit inside this branch because the boot attachment's name is the one to
  // skip. An instance without a boot attachment therefore prints no volume rows.
  if (const auto& boot = in.BootVolumeAttachment) {
    // A pending instance has no volume to show yet.
    const bool pending = in.Status == "pending";
    t.Add(l.BootVolume, pending ? "pending" : HumanizeTolvaID(boot, false));
    if (!pending) t.Add(l.ProvidedBy, HumanizeTolvaID(boot->Volume, false));
    // The same two labels repeat for every additional volume, so only their position ties a
    // provider to its volume; keep the two Add calls together.
    for (const auto* volume : Additional(in.VolumeAttachments, &boot->Name)) {
      t.Add(l.AdditionalVolume, HumanizeTolvaID(volume, false));
      t.Add(l.ProvidedBy, HumanizeTolvaID(volume->Volume, false));
    }
  }
  t.Add(l.Status, in.Status);
  t.Add(l.Created, HumanizeDate(in.CreatedAt));
  t.Add(l.VPC, HumanizeTolvaID(in.Vpc, false));
  t.Add(l.Zone, in.Zone ? in.Zone->Name : "-");
  t.Add(l.Bandwidth, Itoa(in.Bandwidth));
  t.Add(l.ResourceGroup, HumanizeTolvaID(in.ResourceGroup, false));
  t.Print(ui);
}

// No key material is shown here, only what identifies a key.
constexpr Column<InstanceInitializationKeysItems0> kInitKeyColumns[] = {
    {&Labels::ID, [](const InstanceInitializationKeysItems0& k) { return k.ID; }},
    {&Labels::Name, [](const InstanceInitializationKeysItems0& k) { return k.Name; }},
};

constexpr Row<InstanceInitializationPassword> kInitPasswordRows[] = {
    {&Labels::Password,
     [](const InstanceInitializationPassword& p) {
       // The password is still encrypted and is raw bytes, so it is encoded to be printable. The
       // URL-safe alphabet has "-" and "_" where the standard one has "+" and "/": the bytes 0xFB
       // 0xFF begin "-_8" rather than "+/8". Whoever decodes the value must use the same alphabet.
       return platform::base64::Encode(p.EncryptedPassword.bytes,
                                       platform::base64::Alphabet::kUrlSafe);
     }},
    {&Labels::Key,
     [](const InstanceInitializationPassword& p) {
       // Names the key the password was encrypted with, so the user can tell which private key is
       // needed to decrypt it.
       return HumanizeTolvaID(p.EncryptionKey, false);
     }},
};

// The keys under their own title, then the encrypted password; each only when the instance has it.
void PrintInitialization(utils::UI& ui, const InstanceInitialization& init) {
  // Testing for an empty list as well as an absent one keeps the title from standing above
  // nothing.
  if (init.Keys && !init.Keys->empty()) {
    ui.Say(Labels::Get().Keys);
    utils::PrintList(ui, kInitKeyColumns, init.Keys);
  }
  if (init.Password) utils::PrintDetail(ui, kInitPasswordRows, *init.Password);
}

}  // namespace

// The client is built once, from the plugin context and the API base URL, and the base class keeps
// it for the command methods.
Instances::Instances(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::compute::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Instances::List(const platform::cli::Context& c) {
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  const std::string zone = c.String(kZoneFlag);
  const std::string subnet = c.String(kSubnetIDFlag);
  const std::string vpc = c.String(kVpcIDFlag);
  Progress(c,
           T("Listing instances under account {{.AccountName}} as user {{.Username}}...", Who()));
  // The four filters go into every page request and only Start changes, so that all pages belong
  // to the same filtered list. A filter flag that was not given is sent on as read.
  auto instances = CollectPages(
      [&](const std::string& start) {
        return Client->GetInstances({.NetworkInterfacesSubnetID = subnet,
                                     .ResourceGroupID = group,
                                     .Start = start,
                                     .VpcID = vpc,
                                     .ZoneName = zone});
      },
      &client::compute::GetInstancesOKBody::Instances);
  if (!instances) return Fail(instances.error());
  return ShowList(c, *instances, kInstanceColumns);
}

platform::Result<void> Instances::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting instance {{.InstanceID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"InstanceID", id}})));
  auto instance = Client->GetInstancesID({.ID = id});
  if (!instance) return Fail(instance.error());
  // Show takes a printing function where ShowDetail takes a fixed row table; the function is
  // needed because the rows vary with the instance.
  return Show(c, instance->Payload, PrintInstance);
}

// Arguments are name, VPC ID, zone name, profile name, subnet ID and bandwidth. With "web vpc-1
// zone-a small sub-1 1000" the subnet sub-1 goes to the primary interface and 1000 becomes the
// bandwidth. The number, the user data and the interface JSON are all checked before the resource
// group is resolved and the request announced, so a mistake in them ends the command early.
platform::Result<void> Instances::Create(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 6, T("Missing required parameters. Please check help."))) {
    return *wrong;
  }
  const std::vector<std::string>& args = c.Args();
  // The result is empty when the text is not a number: "1000" gives 1000, while "fast" stops the
  // command with the message below.
  const std::optional<std::int64_t> bandwidth = platform::text::ParseNumber<std::int64_t>(args[5]);
  if (!bandwidth) {
    return utils::FailWithError(T("Bandwidth should be a number in Mbps. eg: 1000"), UI);
  }
  const std::string image = c.String(kImageIDFlag);
  const std::vector<std::string> keys = utils::CommaSeparated(c.String(kKeyIDsFlag));
  // An error from FileArgument is returned unchanged, without a message added here.
  auto user_data = FileArgument(c.String(kUserDataFlag));
  if (!user_data) return user_data.error();
  // The catalogue declares "network-interface" and the usage line offers it: that is the name
  // read, so that the interfaces the user gives are never dropped in silence.
  NetworkInterfaces interfaces;
  // If the flag was not given, interfaces stays without a value, which is not the same as an empty
  // list. The JSON is decoded straight into the type the request body uses, so it must be an array
  // of such interface objects.
  if (c.IsSet(kNetworkInterfaceFlag)) {
    auto text = FileArgument(c.String(kNetworkInterfaceFlag));
    if (!text) return text.error();
    if (auto decoded = platform::json::DecodeText(*text, interfaces); !decoded) {
      return utils::FailWithError(
          platform::text::Sprintf(T("Unable to unmarshal network interface attachment json: %s\n"),
                                  decoded.error().message),
          UI);
    }
  }
  // Both halves of the group are used: its name in the progress text and its ID in the request.
  auto group = ResourceGroup(c);
  if (!group) return group.error();
  const std::string& name = args[0];
  Progress(c, T("Creating instance {{.InstanceName}} in resource group {{.ResourceGroup}} under "
                "account {{.AccountName}} as user {{.Username}}...",
                Who({{"InstanceName", name}, {"ResourceGroup", group->Name}})));

  // The interfaces are moved into the body and must not be read afterwards. The primary interface
  // gets the fixed name "primary"; its subnet is the only part of it the user chooses. Profile and
  // zone are referred to by name, but VPC, subnet and resource group by ID.
  client::compute::PostInstancesBody body{
      .Bandwidth = *bandwidth,
      .Name = name,
      .NetworkInterfaces = std::move(interfaces),
      .PrimaryNetworkInterface =
          client::compute::PostInstancesParamsBodyPrimaryNetworkInterface{
              .Name = "primary",
              .Subnet =
                  client::compute::PostInstancesParamsBodyPrimaryNetworkInterfaceSubnet{
                      .ID = args[4]}},
      .Profile = client::compute::PostInstancesParamsBodyProfile{.Name = args[3]},
      .ResourceGroup = client::compute::PostInstancesParamsBodyResourceGroup{.ID = group->ID},
      .UserData = *user_data,
      .Vpc = client::compute::PostInstancesParamsBodyVpc{.ID = args[1]},
      .Zone = models::NameReference{.Name = args[2]},
  };
  // Image and keys are optional, so they are filled in only when given and otherwise stay absent
  // instead of being sent with an empty ID.
  if (!image.empty()) body.Image = client::compute::PostInstancesParamsBodyImage{.ID = image};
  if (!keys.empty()) {
    // Keys starts without a value, and the vector has to exist before push_back can reach it
    // through the arrow.
    body.Keys.emplace();
    for (const std::string& key : keys)
      body.Keys->push_back(client::compute::KeysItems0{.ID = key});
  }
  auto instance = Client->PostInstances({.Body = std::move(body)});
  if (!instance) return Fail(instance.error());
  return Show(c, instance->Payload, PrintInstance);
}

// Needs at least one of name, profile and bandwidth, and shows the instance as the API returns it
// after the update.
platform::Result<void> Instances::Set(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required."))) return *wrong;
  const std::string& id = c.Args()[0];
  const std::string name = c.String(metadata::zu::kNameFlag);
  const std::string profile = c.String(kProfileFlag);
  const std::int64_t bandwidth = c.Int64(kBandwidthFlag);
  // A bandwidth of 0 counts as not given. An empty profile on its own stops here too, but an empty
  // profile together with the name "web" passes and is sent.
  if (name.empty() && profile.empty() && bandwidth == 0) {
    return utils::FailWithError(T("Please pass at least one of the flags."), UI);
  }
  Progress(c, T("Updating instance {{.InstanceID}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"InstanceID", id}})));
  // Name and bandwidth are set without a test, so one that was not given enters the body as an
  // empty string or 0.
  client::compute::PatchInstancesIDBody body{.Bandwidth = bandwidth, .Name = name};
  // A profile given on the command line is sent even when empty, so the API says what is wrong
  // with it rather than the update going through without it.
  if (c.IsSet(kProfileFlag)) {
    body.Profile = client::compute::PatchInstancesIDParamsBodyProfile{.Name = profile};
  }
  auto instance = Client->PatchInstancesID({.Body = std::move(body), .ID = id});
  if (!instance) return Fail(instance.error());
  return Show(c, instance->Payload, PrintInstance);
}

platform::Result<void> Instances::Delete(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  // The request is handed over as a function, so it is ConfirmAndDelete that decides when and
  // whether it runs. The ID is captured by reference and lives in the command's arguments, which
  // outlast the call.
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete instance {{.InstanceID}} and cannot be undone. Continue?",
                     {{"InstanceID", id}}),
       .progress = T("Deleting instance {{.InstanceID}} under account {{.AccountName}} as user "
                     "{{.Username}}...",
                     Who({{"InstanceID", id}})),
       .done = T("Instance {{.InstanceID}} is deleted.", {{"InstanceID", id}})},
      [&] { return Client->DeleteInstancesID({.ID = id}); });
}

// Fetches what the instance was initialised with, a separate resource from the instance itself,
// and prints it through PrintInitialization. An instance with neither keys nor a password prints
// nothing there.
platform::Result<void> Instances::GetInitParms(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting instance initialization values for {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"InstanceID", id}})));
  auto init = Client->GetInstancesInstanceIDInitialization({.InstanceID = id});
  if (!init) return Fail(init.error());
  return Show(c, init->Payload, PrintInitialization);
}

}  // namespace plugin::commands::zu::compute
