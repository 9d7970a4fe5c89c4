// The records of the fake account: the sample that tests and the demo list, and the generated
// images, instances and VPCs of the benchmark. Ages sit in the middle of the units they are told
// in ("3 hours ago" is 3 hours 30 minutes old), so that a run some minutes later still reads the
// same.
#include "support/fake_api_account.h"

#include <cstdio>
#include <string>
#include <vector>

namespace support::fakeapi {
namespace {

using models::ResourceReference;
using State = FakeApi::State;

// The account part of the CRNs built by Crn and Group, which must agree on it.
constexpr char kAccountGUID[] = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

// ---- Instances and their parts ----

struct NicSeed {
  // The seeds below fill these by position. All five are strings, so a field put in between would
  // shift the values without an error from the compiler.
  std::string id, name, address, subnet_id, subnet_name;
  std::vector<std::string> floating_ips;  // addresses bound to it
};

// Also filled by position. An instance seed that has volumes needs one marked as boot, because
// AddInstanceParts reads the boot attachment without a check; if two are marked, the last one
// counts.
struct VolumeSeed {
  std::string id, name;
  bool boot;
};

struct InstanceSeed {
  std::string id, name, status, profile, zone;
  // The age is in seconds before the start of the fake, as Ago takes it.
  std::int64_t age, cores, memory, bandwidth;
  std::vector<NicSeed> nics;  // the first is the primary
  std::vector<VolumeSeed> volumes;
  std::vector<std::pair<std::string, std::int64_t>> actions;  // type, age
};

// The instance record of a seed, with its references to its parts.
models::Instance InstanceOf(const State& s, const InstanceSeed& seed) {
  const std::string self = "/instances/" + seed.id;
  models::Instance i{
      .Bandwidth = seed.bandwidth,
      .CPU = models::InstanceCPU{.Architecture = "amd64", .Cores = seed.cores, .Frequency = 2000},
      .ID = seed.id,
      .Image = Ref(s, "image", "/images", sample::kImageID, "debian-12-amd64"),
      .Memory = seed.memory,
      .Name = seed.name,
      .Profile = ResourceReference{.Crn = Crn("instance-profile", seed.profile),
                                   .Href = s.Href("/instance/profiles/" + seed.profile),
                                   .Name = seed.profile},
      .ResourceGroup = Group(),
      .Status = seed.status,
      .Vpc = Ref(s, "vpc", "/vpcs", sample::kVpcID, "web-vpc"),
      .Zone = Zone(s, seed.zone)};
  Stamp(s, i, "instance", "/instances", seed.age);
  // emplace makes the list present even for a seed without interfaces, so it is then empty rather
  // than unset.
  auto& nics = i.NetworkInterfaces.emplace();
  for (const NicSeed& nic : seed.nics) {
    models::NetworkInterfaceReference ref;
    // Ref gives only the common fields. Assigning through the base fills those and leaves the
    // address to be set on its own.
    static_cast<ResourceReference&>(ref) =
        Ref(s, "network-interface", self + "/network_interfaces", nic.id, nic.name);
    ref.PrimaryIPV4Address = nic.address;
    // The first interface becomes the primary. This is a copy, so the address must be set before
    // it.
    if (!i.PrimaryNetworkInterface) i.PrimaryNetworkInterface = ref;
    nics.push_back(ref);
  }
  auto& volumes = i.VolumeAttachments.emplace();
  for (const VolumeSeed& volume : seed.volumes) {
    models::VolumeAttachmentReference ref;
    static_cast<ResourceReference&>(ref) =
        Ref(s, "volume-attachment", self + "/volume_attachments", volume.id, volume.name);
    // The volume's ID is the attachment's with its first four characters replaced:
    // "0717b007-1a2b-..." gives "766fb007-1a2b-...", and the name "web-1-boot" gives
    // "web-1-boot-volume". The attachment's ID must have at least four characters.
    ref.Volume =
        Ref(s, "volume", "/volumes", "766f" + volume.id.substr(4), volume.name + "-volume");
    if (volume.boot) i.BootVolumeAttachment = ref;
    volumes.push_back(ref);
  }
  return i;
}

// The floating IPs bound to one interface: a PUT binds one of the account's by its address, a
// DELETE frees it again.
Records<models::FloatingIP>& AddBoundIPs(State& s, const std::string& nic_path,
                                         const models::InstanceNetworkInterface& n,
                                         Records<models::FloatingIP>& floating_ips) {
  // Captured by value below, because the interface passed in may be a local record that is gone by
  // the time a PUT arrives.
  const models::FloatingIPTarget target{.Crn = n.Crn,
                                        .Href = n.Href,
                                        .ID = n.ID,
                                        .Name = n.Name,
                                        .PrimaryIPV4Address = n.PrimaryIPV4Address};
  // This collection is keyed by address, not by ID, so a path under it ends in the address itself.
  // Its hooks hold a reference to the account's floating IPs, which must therefore outlive it.
  return s.Add<models::FloatingIP>(
      nic_path + "/floating_ips", "floating IP", "floating_ips", Listing::kWhole,
      &models::FloatingIP::Address,
      {.adopt = [&floating_ips,
                 target](const std::string& address) -> std::optional<models::FloatingIP> {
         for (models::FloatingIP& ip : floating_ips.items()) {
           if (ip.Address != address) continue;
           // The address finds the floating IP, but the change to the account's own list goes by
           // ID.
           floating_ips.Change(ip.ID, [&](models::FloatingIP& f) { f.Target = target; });
           return ip;
         }
         return std::nullopt;
       },
       .removed =
           [&floating_ips](const models::FloatingIP& ip) {
             // Only the target is cleared; the address stays in the account's list and can be
             // bound again.
             floating_ips.Change(ip.ID, [](models::FloatingIP& f) { f.Target.reset(); });
           }});
}

// The collections under one instance: its actions, network interfaces with their floating IPs,
// and volume attachments. What a request makes there is done at once.
void AddInstanceParts(State& s, const InstanceSeed& seed, Records<models::Instance>& instances,
                      Records<models::FloatingIP>& floating_ips) {
  const std::string self = "/instances/" + seed.id;

  auto action_hooks = Making<models::InstanceAction>(s, "action", self + "/actions");
  // The capture copies the old make before the new one is assigned over it. Captured by reference,
  // the hook would call itself without end. The ID is copied as well, since the seed may be a
  // temporary. The interface and volume hooks below wrap their make in the same way.
  action_hooks.make = [&instances, id = seed.id,
                       make = action_hooks.make](models::InstanceAction& a) {
    make(a);
    // The three times are equal, so a requested action reads as finished as soon as it is made.
    a.StartedAt = a.CompletedAt = a.CreatedAt;
    a.Status = "completed";
    // Every type but "stop" leaves the instance running, a reboot as well as a start.
    const std::string state = a.Type == "stop" ? "stopped" : "running";
    instances.Change(id, [&](models::Instance& i) { i.Status = state; });
  };
  auto& actions =
      s.Add<models::InstanceAction>(self + "/actions", "action", "actions", Listing::kPaged,
                                    &models::InstanceAction::ID, std::move(action_hooks));
  for (const auto& [type, age] : seed.actions) {
    // Numbered within this instance: the first action of each instance has the ID
    // ac710000-0000-4000-8000-000000000001, so these IDs are unique only inside their own
    // collection.
    models::InstanceAction a{
        .ID = Uuid(0xac710000, actions.items().size() + 1), .Status = "completed", .Type = type};
    Stamp(s, a, "action", self + "/actions", age);
    // Twenty seconds later than the seed's age: an age of 1000 gives a time 980 seconds ago. An
    // age below 20 would lie ahead of the fake's clock.
    a.StartedAt = a.CompletedAt = s.Ago(age - 20);
    actions.Add(a);
  }

  const std::string nics_path = self + "/network_interfaces";
  auto nic_hooks = Making<models::InstanceNetworkInterface>(s, "network-interface", nics_path);
  nic_hooks.make = [&s, &floating_ips, nics_path,
                    make = nic_hooks.make](models::InstanceNetworkInterface& n) {
    // Comes first because the path of the floating IPs below needs the ID of the new interface.
    make(n);
    // Overrides what the request says: the primary interface comes from the instance's seed.
    n.Type = "secondary";
    // Zero stands for a request that names no speed.
    if (n.PortSpeed == 0) n.PortSpeed = 1000;
    // Gives the new interface its own collection, so that addresses can be bound to it by a PUT.
    AddBoundIPs(s, nics_path + "/" + n.ID, n, floating_ips);
  };
  nic_hooks.removed = [&s, nics_path](const models::InstanceNetworkInterface& n) {
    // Collections are found by path alone, so without this the floating IPs of a removed interface
    // would still answer.
    s.Drop(nics_path + "/" + n.ID);
  };
  nic_hooks.patched = 201;
  auto& nics = s.Add<models::InstanceNetworkInterface>(
      nics_path, "network interface", "network_interfaces", Listing::kWhole,
      &models::InstanceNetworkInterface::ID, std::move(nic_hooks));
  for (const NicSeed& seed_nic : seed.nics) {
    // Compares addresses, not values. It works because the loop variable is a reference into the
    // list; a copy would never be the first element.
    const bool primary = &seed_nic == &seed.nics.front();
    models::InstanceNetworkInterface n{
        .ID = seed_nic.id,
        .Name = seed_nic.name,
        .PortSpeed = 1000,
        .PrimaryIPV4Address = seed_nic.address,
        .SecurityGroups = std::vector<std::optional<ResourceReference>>{Ref(
            s, "security-group", "/security_groups", Uuid(0x5ec00000, 1), "web-vpc-default")},
        .Status = "available",
        .Subnet = Ref(s, "subnet", "/subnets", seed_nic.subnet_id, seed_nic.subnet_name),
        .Type = primary ? "primary" : "secondary"};
    Stamp(s, n, "network-interface", nics_path, seed.age);
    // Must follow Stamp: the target copies the interface's Crn and Href, which the initialiser
    // above leaves out.
    auto& bound = AddBoundIPs(s, nics_path + "/" + n.ID, n, floating_ips);
    // An address that the account's floating IPs lack is passed over without an error, so the
    // seeds and AddNetwork have to agree on them.
    for (const std::string& address : seed_nic.floating_ips) {
      for (const models::FloatingIP& ip : floating_ips.items()) {
        if (ip.Address != address) continue;
        n.FloatingIps.emplace().push_back(ResourceReference{ip.Crn, ip.Href, ip.ID, ip.Name});
        bound.Add(ip);
      }
    }
    // Added last, when its floating IPs have been filled in.
    nics.Add(n);
  }

  const std::string volumes_path = self + "/volume_attachments";
  auto volume_hooks =
      Making<models::InstanceVolumeAttachment>(s, "volume-attachment", volumes_path);
  volume_hooks.make = [make = volume_hooks.make](models::InstanceVolumeAttachment& v) {
    make(v);
    // A requested attachment shows "attaching" where the seeded ones show "attached", and it is a
    // data volume whatever the request says.
    v.Status = "attaching";
    v.Type = "data";
  };
  volume_hooks.patched = 201;
  auto& volumes = s.Add<models::InstanceVolumeAttachment>(
      volumes_path, "volume attachment", "volume_attachments", Listing::kWhole,
      &models::InstanceVolumeAttachment::ID, std::move(volume_hooks));
  // Built again from the seed so that the attachments listed here have the same IDs, names and
  // volumes as those in the instance's own record.
  const models::Instance instance = InstanceOf(s, seed);
  for (const auto& ref : *instance.VolumeAttachments) {
    models::InstanceVolumeAttachment v{
        .ID = ref->ID,
        .Name = ref->Name,
        .Status = "attached",
        .Type = ref->ID == instance.BootVolumeAttachment->ID ? "boot" : "data",
        .Volume = ref->Volume};
    Stamp(s, v, "volume-attachment", volumes_path, seed.age);
    volumes.Add(v);
  }
}

// The number of entries must stay equal to sample::kInstances, and the first must keep
// sample::kInstanceID. Actions are listed oldest first, and the last one agrees with the status:
// db-1 was started, then stopped, and is "stopped".
std::vector<InstanceSeed> SampleInstances() {
  const std::string a1 = sample::kSubnetID, a2 = "5e7c9a1b-3d5f-4b7a-9c1e-2f4a6b8c0d2e";
  return {
      {.id = sample::kInstanceID,
       .name = "web-1",
       .status = "running",
       .profile = "bal-2x8",
       .zone = "region-a-1",
       .age = 3 * kHour + 30 * kMinute,
       .cores = 2,
       .memory = 8192,
       .bandwidth = 4000,
       .nics = {{"0717e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e01",
                 "eth0",
                 "10.240.0.4",
                 a1,
                 "web-subnet-a1",
                 {"203.0.113.10"}},
                {"0717e1e1-1a2b-4c3d-8e4f-5a6b7c8d9e02",
                 "eth1",
                 "10.240.0.5",
                 a1,
                 "web-subnet-a1",
                 {}}},
       .volumes = {{"0717b007-1a2b-4c3d-8e4f-5a6b7c8d9e03", "web-1-boot", true},
                   {"0717da7a-1a2b-4c3d-8e4f-5a6b7c8d9e04", "web-1-logs", false}},
       .actions = {{"start", 3 * kHour + 25 * kMinute}}},
      {.id = "0727c1d2-e3f4-4a5b-8c6d-7e8f9a0b1c2d",
       .name = "web-2",
       .status = "running",
       .profile = "bal-2x8",
       .zone = "region-a-2",
       .age = 3 * kHour + 10 * kMinute,
       .cores = 2,
       .memory = 8192,
       .bandwidth = 4000,
       .nics = {{"0727e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e11",
                 "eth0",
                 "10.240.64.4",
                 a2,
                 "web-subnet-a2",
                 {}}},
       .volumes = {{"0727b007-1a2b-4c3d-8e4f-5a6b7c8d9e13", "web-2-boot", true}}},
      {.id = "0737d1e2-f3a4-4b5c-8d6e-7f8a9b0c1d2e",
       .name = "db-1",
       .status = "stopped",
       .profile = "mem-8x64",
       .zone = "region-a-1",
       .age = 25 * kDay + 12 * kHour,
       .cores = 8,
       .memory = 65536,
       .bandwidth = 16000,
       .nics = {{"0737e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e21",
                 "eth0",
                 "10.240.0.8",
                 a1,
                 "web-subnet-a1",
                 {}}},
       .volumes = {{"0737b007-1a2b-4c3d-8e4f-5a6b7c8d9e23", "db-1-boot", true},
                   {"0737da7a-1a2b-4c3d-8e4f-5a6b7c8d9e24", "db-1-data", false}},
       .actions = {{"start", 25 * kDay}, {"stop", 1 * kHour + 40 * kMinute}}},
  };
}

}  // namespace

std::string Uuid(unsigned group, unsigned long long n) {
  char text[40];
  // The group tells the kinds of record apart and n counts within it, both in hexadecimal: group
  // 0x1a6e0000 with n = 17 gives 1a6e0000-0000-4000-8000-000000000011. The text has 36 characters
  // as long as n fits in twelve hexadecimal digits.
  std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012llx", group, n);
  return text;
}

std::string NewID() {
  // Counts for the whole process, not for one fake, so the ID of a new record depends on what was
  // made before. Read it from the answer instead of expecting a fixed one.
  static unsigned long long made = 0;
  return Uuid(0xc0de0000, ++made);
}

std::string Crn(std::string_view kind, std::string_view id) {
  // For the kind "image" and the ID "x" the text ends in "::image:x".
  return "crn:v1:fake:public:is:" + std::string(sample::kRegion) + ":a/" + kAccountGUID +
         "::" + std::string(kind) + ":" + std::string(id);
}

const ResourceReference& Group() {
  // Built once and returned by reference, so it stays valid for callers. The region part of its
  // CRN is empty, and its link is a fixed address, not one on the fake server.
  static const ResourceReference group{
      .Crn = std::string("crn:v1:fake:public:resource-controller::a/") + kAccountGUID +
             "::resource-group:" + sample::kResourceGroupID,
      .Href = std::string("https://resource-controller.cloud.example.com/v2/resource_groups/") +
              sample::kResourceGroupID,
      .ID = sample::kResourceGroupID,
      .Name = sample::kResourceGroupName};
  return group;
}

ResourceReference Ref(const State& s, std::string_view kind, const std::string& list,
                      const std::string& id, const std::string& name) {
  // Nothing is looked up: a reference is built from the texts given, so the record it names need
  // not exist.
  return {.Crn = Crn(kind, id), .Href = s.Href(list + "/" + id), .ID = id, .Name = name};
}

models::InlineZone Zone(const State& s, const std::string& name) {
  // The link places every zone in the sample region, whatever the name says.
  return {.Href = s.Href(std::string("/regions/") + sample::kRegion + "/zones/" + name),
          .Name = name};
}

void AddSampleAccount(State& s) {
  AddImagesKeysAndGeography(s);
  // Comes before the instances, because their interfaces bind addresses from this collection.
  Records<models::FloatingIP>& floating_ips = AddNetwork(s);
  auto& instances = s.Add<models::Instance>("/instances", "instance", "instances", Listing::kPaged,
                                            &models::Instance::ID);
  // Set after Add because the hook needs the collection it belongs to. It keeps references to the
  // state and both collections, so it may run only while they exist.
  instances.hooks().make = [&s, &instances, &floating_ips](models::Instance& i) {
    // Comes first: the seed and the paths of all the parts are built from this ID.
    i.ID = NewID();
    // The new instance's parts follow from the request: its primary interface and a boot
    // volume.
    const InstanceSeed seed{
        .id = i.ID,
        .name = i.Name,
        .status = "starting",
        .profile = i.Profile ? i.Profile->Name : "bal-2x8",
        .zone = i.Zone ? i.Zone->Name : "region-a-1",
        .age = 0,
        .cores = 2,
        .memory = 8192,
        .bandwidth = i.Bandwidth,
        .nics = {{NewID(), "primary", "10.240.0.100", sample::kSubnetID, "web-subnet-a1", {}}},
        .volumes = {{NewID(), i.Name + "-boot", true}}};
    AddInstanceParts(s, seed, instances, floating_ips);
    // Replaces the requested record. Of the request only the name, profile, zone and bandwidth
    // live on; a missing profile becomes "bal-2x8" and a missing zone "region-a-1", while the
    // image and the VPC are the sample's. The status stays "starting" until an action changes it.
    i = InstanceOf(s, seed);
  };
  // Takes the actions, interfaces, their floating IPs and the volume attachments along, as all
  // their paths lie under that of the instance.
  instances.hooks().removed = [&s](const models::Instance& i) { s.Drop("/instances/" + i.ID); };
  for (const InstanceSeed& seed : SampleInstances()) {
    instances.Add(InstanceOf(s, seed));
    AddInstanceParts(s, seed, instances, floating_ips);
  }
}

void AddGeneratedRecords(State& s, int count) {
  // The sample's three collections go before new ones are added under the same paths; dropping
  // "/instances" removes the parts of the sample instances too. The rest of the sample account
  // stays.
  s.Drop("/images");
  s.Drop("/instances");
  s.Drop("/vpcs");
  // Ages a whole run of the benchmark stays within the words of.
  const std::int64_t ages[] = {2 * kHour + 30 * kMinute,
                               5 * kHour + 30 * kMinute,
                               3 * kDay + 12 * kHour,
                               10 * kDay + 12 * kHour,
                               45 * kDay,
                               200 * kDay};
  const char* zones[] = {"region-a-1", "region-a-2", "region-a-3"};
  auto& images =
      s.Add<models::Image>("/images", "image", "images", Listing::kPaged, &models::Image::ID);
  // Added without the sample's hooks and parts, so a path such as "/instances/<id>/actions" finds
  // nothing for a generated instance.
  auto& instances = s.Add<models::Instance>("/instances", "instance", "instances", Listing::kPaged,
                                            &models::Instance::ID);
  auto& vpcs = AddVpcList(s);
  // The count must not be negative, since it would turn into a huge size here. Zero gives three
  // empty lists.
  images.items().reserve(count);
  instances.items().reserve(count);
  vpcs.items().reserve(count);
  char name[32];
  for (int n = 1; n <= count; ++n) {
    // The six ages repeat in turn: n = 1 takes the second, n = 6 the first again.
    const std::int64_t age = ages[n % std::size(ages)];
    // Six digits with leading zeros keep the order of names the same as that of numbers up to
    // 999999. The buffer is used again for the instance and the VPC, so each record must have its
    // own copy of the text by then.
    std::snprintf(name, sizeof name, "image-%06d", n);
    models::Image image{
        .Architecture = "amd64",
        .File = models::ImageFile{.Checksum = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822c",
                                  .Href = "cos://region-a/images/" + std::string(name) + ".qcow2"},
        .Format = "qcow2",
        .ID = Uuid(0x1a6e0000, n),
        .Name = name,
        .OperatingSystem =
            models::ImageOperatingSystem{
                .Name = "debian-12-amd64", .Vendor = "Debian", .Version = "12.x Bookworm/Stable"},
        .ResourceGroup =
            models::ResourceReferenceWithOutCrn{Group().Href, Group().ID, Group().Name},
        .Status = "available",
        .Visibility = n % 4 == 0 ? "public" : "private"};
    Stamp(s, image, "image", "/images", age);
    images.Add(std::move(image));

    std::snprintf(name, sizeof name, "inst-%06d", n);
    const std::string id = Uuid(0x1257a000, n);
    const std::string part = Uuid(0x0e7e0000, n);
    InstanceSeed seed{
        .id = id,
        .name = name,
        .status = n % 5 == 0 ? "stopped" : "running",
        .profile = n % 3 == 0 ? "cpu-4x8" : "bal-2x8",
        .zone = zones[n % 3],
        .age = age,
        .cores = n % 3 == 0 ? 4 : 2,
        .memory = 8192,
        .bandwidth = 4000,
        .nics = {{part,
                  "eth0",
                  "10.240." + std::to_string(n / 250 % 256) + "." + std::to_string(n % 250 + 4),
                  sample::kSubnetID,
                  "web-subnet-a1",
                  {}}},
        .volumes = {{Uuid(0xb0070000, n), std::string(name) + "-boot", true}}};
    // Adds the record alone; AddInstanceParts is not called, so no collections are made for each
    // instance.
    instances.Add(InstanceOf(s, seed));

    // The VPC shares its number and age with the image and the instance of this round; every fifth
    // one is "pending", just as every fifth instance is "stopped".
    std::snprintf(name, sizeof name, "vpc-%06d", n);
    // A region has one default VPC.
    vpcs.Add(VpcOf(s, {.id = Uuid(0x0bc0a000, n),
                       .name = name,
                       .is_default = n == 1,
                       .status = n % 5 == 0 ? "pending" : "available",
                       .age = age}));
  }
}

}  // namespace support::fakeapi
