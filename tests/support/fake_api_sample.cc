// The sample account's images, profiles, keys, regions with zones, and its network: two VPCs,
// their subnets and floating IPs.
#include <string>

#include "support/fake_api_account.h"

namespace support::fakeapi {
namespace {

using models::ResourceReference;
using State = FakeApi::State;

// The collection is added without hooks, so a POST or PUT to it is refused with 405, while
// listing, reading, patching and deleting work on the rows below.
void AddImages(State& s) {
  auto& images =
      s.Add<models::Image>("/images", "image", "images", Listing::kPaged, &models::Image::ID);
  const auto os = [](std::string name, std::string version) {
    return models::ImageOperatingSystem{
        .Name = std::move(name), .Vendor = "Debian", .Version = std::move(version)};
  };
  struct Row {
    std::string id, name, format, visibility;
    std::optional<models::ImageOperatingSystem> os;
    std::int64_t age;
  };
  // Row order is list order, and paging follows it: with limit=2 the first page holds the two
  // Debian images, and its next link starts at the ID of web-base-2026. An empty format or a
  // missing system is carried into the record as it stands.
  const Row rows[] = {
      {sample::kImageID, "debian-12-amd64", "qcow2", "public",
       os("debian-12-amd64", "12.x Bookworm/Stable"), 200 * kDay},
      {"7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a7c", "debian-11-amd64", "", "public",
       os("debian-11-amd64", "11.x Bullseye/Stable"), 400 * kDay},
      {"7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a8d", "web-base-2026", "qcow2", "private", std::nullopt,
       3 * kHour + 30 * kMinute},
  };
  for (const Row& row : rows) {
    models::Image image{.Architecture = "amd64",
                        .Format = row.format,
                        .ID = row.id,
                        .Name = row.name,
                        .OperatingSystem = row.os,
                        .Status = "available",
                        .Visibility = row.visibility};
    // Public images leave the file and the resource group unset. The group is rebuilt field by
    // field because this member's type is a reference without a CRN.
    if (row.visibility == "private") {
      image.File = models::ImageFile{
          .Checksum = "3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855e",
          .Href = "cos://region-a/custom-images/" + row.name + ".qcow2"};
      const ResourceReference& group = Group();
      image.ResourceGroup = models::ResourceReferenceWithOutCrn{group.Href, group.ID, group.Name};
    }
    // Stamp builds the CRN and the link from the record's ID, so it must follow the assignment of
    // the ID. It must also come before Add, which stores its own copy.
    Stamp(s, image, "image", "/images", row.age);
    images.Add(image);
  }
}

// Profiles are keyed by name, so a lookup under this path takes "bal-2x8" where other collections
// take an ID. Stamp works from an ID, hence the CRN and link written out here from the name.
// Without hooks, creation is refused.
void AddProfiles(State& s) {
  auto& profiles =
      s.Add<models::InstanceProfile>("/instance/profiles", "instance profile", "profiles",
                                     Listing::kPaged, &models::InstanceProfile::Name);
  // Only the first pair spells out its type; the element type is deduced from it and the braced
  // pairs convert to it.
  for (const auto& [name, family] :
       {std::pair{"bal-2x8", "balanced"}, {"cpu-4x8", "compute"}, {"mem-8x64", "memory"}}) {
    profiles.Add({.Crn = Crn("instance-profile", name),
                  .Family = family,
                  .Href = s.Href(std::string("/instance/profiles/") + name),
                  .Name = name});
  }
}

void AddKeys(State& s) {
  auto& keys = s.Add<models::Key>("/keys", "key", "keys", Listing::kPaged, &models::Key::ID,
                                  Making<models::Key>(s, "key", "/keys"));
  // Wraps the hook that Making supplied. The old hook is captured by copy, so the new one calls it
  // and not itself. It runs after the request body is decoded, so type, length and fingerprint are
  // the same for every created key whatever the body says; only a resource group sent by the
  // client is kept.
  keys.hooks().make = [&s, make = keys.hooks().make](models::Key& k) {
    make(k);
    k.Type = "rsa";
    k.Length = 2048;
    k.Fingerprint = "SHA256:bmV3LWtleS1maW5nZXJwcmludC1vZi10aGUtZmFrZS1hcGk";
    if (!k.ResourceGroup) k.ResourceGroup = Group();
  };
  struct Row {
    std::string id, name, fingerprint, comment;
    std::int32_t length;
    std::int64_t age;
  };
  const Row rows[] = {
      {sample::kKeyID, "deploy-key", "SHA256:q2VmZGVwbG95a2V5Zm9ydGhlY2lzeXN0ZW0wMTIzNDU2Nzg",
       "deploy@ci", 2048, 20 * kDay},
      {"636f6d6d-6f6e-4b65-9a00-000000000002", "laptop-key",
       "SHA256:bGFwdG9wa2V5b2Z0aGVvcGVyYXRvcjk4NzY1NDMyMTBhYmM", "me@laptop", 4096,
       2 * kDay + 12 * kHour},
  };
  for (const Row& row : rows) {
    // The name is spliced into the key text so that the rows' public keys differ: the first one
    // ends in "deploy-key deploy@ci".
    models::Key key{
        .Fingerprint = row.fingerprint,
        .ID = row.id,
        .Length = row.length,
        .Name = row.name,
        .PublicKey = "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC" + row.name + " " + row.comment,
        .ResourceGroup = Group(),
        .Type = "rsa"};
    Stamp(s, key, "key", "/keys", row.age);
    keys.Add(key);
  }
}

// Regions and zones are listed whole, so start and limit have no effect on them. Each region gets
// a zone collection of its own below its path, such as "/regions/region-a/zones", and a zone is
// found only under its own region.
void AddGeography(State& s) {
  auto& regions = s.Add<models::Region>("/regions", "region", "regions", Listing::kWhole,
                                        &models::Region::Name);
  struct Row {
    std::string name, status;
    std::vector<std::pair<std::string, std::string>> zones;  // name, status
  };
  // The statuses cover an impaired zone inside an available region, and a region that is
  // unavailable together with its only zone.
  const Row rows[] = {
      {"region-a",
       "available",
       {{"region-a-1", "available"}, {"region-a-2", "available"}, {"region-a-3", "impaired"}}},
      {"region-b", "available", {{"region-b-1", "available"}, {"region-b-2", "available"}}},
      {"region-c", "unavailable", {{"region-c-1", "unavailable"}}},
  };
  for (const Row& row : rows) {
    const std::string path = "/regions/" + row.name;
    regions.Add({.Endpoint = "https://" + row.name + ".cloud.example.com",
                 .Href = s.Href(path),
                 .Name = row.name,
                 .Status = row.status});
    // Adding a collection inside the loop leaves `regions` valid, because the state holds each
    // collection through its own pointer.
    auto& zones =
        s.Add<models::Zone>(path + "/zones", "zone", "zones", Listing::kWhole, &models::Zone::Name);
    for (const auto& [zone, status] : row.zones) {
      zones.Add({.Href = s.Href(path + "/zones/" + zone),
                 .Name = zone,
                 .Region = models::ZoneRegion{.Href = s.Href(path), .Name = row.name},
                 .Status = status});
    }
  }
}

}  // namespace

// The four calls can run in any order, since each adds its own collections and reads no other's.
void AddImagesKeysAndGeography(State& s) {
  AddImages(s);
  AddProfiles(s);
  AddKeys(s);
  AddGeography(s);
}

// Adding "/vpcs" again replaces the collection and destroys the old one, so a reference from an
// earlier call must not be used afterwards. The creation hook sets no default ACL or security
// group; those come from VpcOf.
Records<models::Vpc>& AddVpcList(State& s) {
  return s.Add<models::Vpc>("/vpcs", "VPC", "vpcs", Listing::kPaged, &models::Vpc::ID,
                            Making<models::Vpc>(s, "vpc", "/vpcs"));
}

// Builds the record without adding it. The IDs of the ACL and the group are the VPC's own with the
// first four characters replaced: a0b1c2d3-... gives ac10c2d3-... and 5ec0c2d3-.... A seed ID
// shorter than four characters makes substr throw.
models::Vpc VpcOf(const State& s, const VpcSeed& seed) {
  models::Vpc vpc{.DefaultNetworkACL = Ref(s, "network-acl", "/network_acls",
                                           "ac10" + seed.id.substr(4), seed.name + "-acl"),
                  .DefaultSecurityGroup = Ref(s, "security-group", "/security_groups",
                                              "5ec0" + seed.id.substr(4), seed.name + "-default"),
                  .ID = seed.id,
                  .IsDefault = seed.is_default,
                  .Name = seed.name,
                  .ResourceGroup = Group(),
                  .Status = seed.status};
  Stamp(s, vpc, "vpc", "/vpcs", seed.age);
  return vpc;
}

// The returned reference gives the caller the floating IPs' records and hooks, and holds until
// "/floating_ips" is added again or dropped.
Records<models::FloatingIP>& AddNetwork(State& s) {
  auto& vpcs = AddVpcList(s);
  // Shared by the VPC seed and the subnet row, so that the subnet's references lead to this VPC.
  const std::string lab = "a0b1c2d3-e4f5-4a6b-8c7d-8e9f0a1b2c4e";
  for (const VpcSeed& seed :
       {VpcSeed{sample::kVpcID, "web-vpc", true, "available", 40 * kDay},
        VpcSeed{lab, "lab-vpc", false, "pending", 2 * kHour + 30 * kMinute}}) {
    vpcs.Add(VpcOf(s, seed));
  }

  auto& subnets =
      s.Add<models::Subnet>("/subnets", "subnet", "subnets", Listing::kPaged, &models::Subnet::ID,
                            Making<models::Subnet>(s, "subnet", "/subnets"));
  struct SubnetRow {
    std::string id, name, zone, cidr, vpc_id, vpc_name, status;
    std::int64_t available, age;
    bool gateway;
  };
  // References are built from these rows without looking up the VPC, so vpc_id and vpc_name must
  // repeat the seeds above exactly.
  const SubnetRow rows[] = {
      {sample::kSubnetID, "web-subnet-a1", "region-a-1", "10.240.0.0/24", sample::kVpcID, "web-vpc",
       "available", 248, 39 * kDay, true},
      {"5e7c9a1b-3d5f-4b7a-9c1e-2f4a6b8c0d2e", "web-subnet-a2", "region-a-2", "10.240.64.0/24",
       sample::kVpcID, "web-vpc", "available", 251, 39 * kDay, false},
      {"5e7c9a1b-3d5f-4b7a-9c1e-2f4a6b8c0d3f", "lab-subnet", "region-a-1", "10.241.0.0/24", lab,
       "lab-vpc", "pending", 256, 2 * kHour + 30 * kMinute, false},
  };
  for (const SubnetRow& row : rows) {
    // The ACL ID follows the same rule as in VpcOf, which makes subnet and VPC name the same ACL.
    // The total of 256 is the size of a /24 block (2^8); a row with another prefix length would
    // need its own total.
    models::Subnet subnet{.AvailableIPV4AddressCount = row.available,
                          .ID = row.id,
                          .IPVersion = "ipv4",
                          .IPV4CidrBlock = row.cidr,
                          .Name = row.name,
                          .NetworkACL = Ref(s, "network-acl", "/network_acls",
                                            "ac10" + row.vpc_id.substr(4), row.vpc_name + "-acl"),
                          .ResourceGroup = Group(),
                          .Status = row.status,
                          .TotalIPV4AddressCount = 256,
                          .Vpc = Ref(s, "vpc", "/vpcs", row.vpc_id, row.vpc_name),
                          .Zone = Zone(s, row.zone)};
    // Without a gateway the member stays unset. The gateway's ID is derived from the subnet's, and
    // its name is, for example, "web-subnet-a1-gateway".
    if (row.gateway) {
      subnet.PublicGateway = Ref(s, "public-gateway", "/public_gateways", "9a7e" + row.id.substr(4),
                                 row.name + "-gateway");
    }
    Stamp(s, subnet, "subnet", "/subnets", row.age);
    subnets.Add(subnet);
  }

  auto& floating_ips = s.Add<models::FloatingIP>(
      "/floating_ips", "floating IP", "floating_ips", Listing::kPaged, &models::FloatingIP::ID,
      Making<models::FloatingIP>(s, "floating-ip", "/floating_ips"));
  // Bound: web-1's eth0 (the instances' parts hold the other side); free: a spare.
  models::FloatingIP bound{
      .Address = "203.0.113.10",
      .ID = "f10a7000-1a2b-4c3d-8e4f-5a6b7c8d9e01",
      .Name = "web-1-ip",
      .ResourceGroup = Group(),
      .Status = "available",
      .Target =
          models::FloatingIPTarget{
              .Crn = Crn("network-interface", "0717e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e01"),
              .Href = s.Href(std::string("/instances/") + sample::kInstanceID +
                             "/network_interfaces/0717e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e01"),
              .ID = "0717e0e0-1a2b-4c3d-8e4f-5a6b7c8d9e01",
              .Name = "eth0",
              .PrimaryIPV4Address = "10.240.0.4"},
      .Zone = Zone(s, "region-a-1")};
  Stamp(s, bound, "floating-ip", "/floating_ips", 3 * kHour + 20 * kMinute);
  floating_ips.Add(bound);
  // Having no target is what marks this address as free; its status is "available", just like the
  // bound one's.
  models::FloatingIP spare{.Address = "203.0.113.20",
                           .ID = "f10a7000-1a2b-4c3d-8e4f-5a6b7c8d9e02",
                           .Name = "spare-ip",
                           .ResourceGroup = Group(),
                           .Status = "available",
                           .Zone = Zone(s, "region-a-2")};
  Stamp(s, spare, "floating-ip", "/floating_ips", 6 * kDay + 12 * kHour);
  floating_ips.Add(spare);
  return floating_ips;
}

}  // namespace support::fakeapi
