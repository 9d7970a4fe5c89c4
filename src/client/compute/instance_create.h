// Instance creation: the request body with its network interfaces and volumes.
//
// Failure paths begin at "body." for the body and what it reaches through single references,
// and at the list element for the element types of lists and what they reach.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/instance.h"
#include "models/instance_initialization.h"
#include "models/references.h"

namespace client::compute {

// Both volume tables read this one array, so a change here alters the rules for the boot volume
// and the attached volumes together.
inline constexpr std::string_view kVolumeBillingTermValues[] = {"hourly", "monthly"};
// A closed set, not a range: 5000 lies between two entries and is still refused. The 0 that Iops
// starts with is not in it either.
inline constexpr std::int64_t kVolumeIopsValues[] = {1000, 10000, 100000};
inline constexpr std::string_view kVolumeTypeValues[] = {"boot", "data"};

using PostInstancesParamsBodyImage = CrnIDNameRef<"body.image.id", "body.image.name">;
using PostInstancesParamsBodyProfile = CrnNameRef<"body.profile.name">;
using PostInstancesParamsBodyResourceGroup = IDRef<"body.resource_group.id">;
using PostInstancesParamsBodyVpc = CrnIDNameRef<"body.vpc.id", "body.vpc.name">;
using PostInstancesParamsBodyPrimaryNetworkInterfaceSubnet =
    CrnIDNameRef<"body.primary_network_interface.subnet.id",
                 "body.primary_network_interface.subnet.name">;
using PostInstancesParamsBodyPrimaryNetworkInterfaceSecurityGroupsItems0 =
    CrnIDNameRef<"id", "name">;
using PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0ResourceGroup =
    IDRef<"resource_group.id">;
using NetworkInterfacesItems0Subnet = CrnIDNameRef<"subnet.id", "subnet.name">;
using NetworkInterfacesItems0SecurityGroupsItems0 = CrnIDNameRef<"id", "name">;
using PostInstancesParamsBodyBootVolumeAttachmentVolumeEncryptionKey = CrnRef;
using PostInstancesParamsBodyBootVolumeAttachmentVolumeProfile =
    CrnNameRef<"body.boot_volume_attachment.volume.profile.name">;
using PostInstancesParamsBodyBootVolumeAttachmentVolumeResourceGroup =
    IDRef<"body.boot_volume_attachment.volume.resource_group.id">;
using PostInstancesParamsBodyBootVolumeAttachmentVolumeSourceSnapshot =
    CrnIDNameRef<"body.boot_volume_attachment.volume.source_snapshot.id",
                 "body.boot_volume_attachment.volume.source_snapshot.name">;
using VolumeAttachmentsItems0VolumeEncryptionKey = CrnRef;
using VolumeAttachmentsItems0VolumeProfile = CrnNameRef<"volume.profile.name">;
using VolumeAttachmentsItems0VolumeResourceGroup = IDRef<"volume.resource_group.id">;
using VolumeAttachmentsItems0VolumeSourceSnapshot =
    CrnIDNameRef<"volume.source_snapshot.id", "volume.source_snapshot.name">;

// A key by any of its CRN, fingerprint, ID and name: the reference the initialization values
// hold too.
using KeysItems0 = models::InstanceInitializationKeysItems0;

// A floating IP is a list element of the primary interface, so the path of its resource group
// starts at the element: resource_group.id, with no "body." in front.
struct PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0 {
  std::string Address;
  std::string Crn;
  std::string Name;
  std::optional<PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0ResourceGroup>
      ResourceGroup;
};

// The body reaches this interface through a single reference, so its name and subnet report full
// paths from "body.". It also accepts floating IPs, which the entries of NetworkInterfaces have no
// member for.
struct PostInstancesParamsBodyPrimaryNetworkInterface {
  std::optional<
      std::vector<std::optional<PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0>>>
      FloatingIps;
  std::string Name;
  // Has no bounds in kFields, so that table catches no wrong speed, and a 0 cannot be told from a
  // value that was not set.
  std::int64_t PortSpeed = 0;
  std::string PrimaryIPV4Address;
  std::optional<std::vector<std::string>> SecondaryAddresses;
  // The element type equals the one in NetworkInterfacesItems0, since both aliases are
  // CrnIDNameRef<"id", "name">, so a group list can be copied from one interface kind to the
  // other.
  std::optional<std::vector<
      std::optional<PostInstancesParamsBodyPrimaryNetworkInterfaceSecurityGroupsItems0>>>
      SecurityGroups;
  // Its paths begin with "body.primary_network_interface." and are template arguments, which makes
  // it a different type from the subnet in NetworkInterfacesItems0. Copy the fields between them,
  // not the object.
  std::optional<PostInstancesParamsBodyPrimaryNetworkInterfaceSubnet> Subnet;
};

// Kept apart from the primary interface because its failure paths start at the list element:
// subnet.id instead of body.primary_network_interface.subnet.id.
struct NetworkInterfacesItems0 {
  std::string Name;
  std::int64_t PortSpeed = 0;
  std::string PrimaryIPV4Address;
  std::optional<std::vector<std::string>> SecondaryAddresses;
  std::optional<std::vector<std::optional<NetworkInterfacesItems0SecurityGroupsItems0>>>
      SecurityGroups;
  std::optional<NetworkInterfacesItems0Subnet> Subnet;
};

// Parallel to VolumeAttachmentsItems0Volume, but without its Crn, ID and AutoDelete. The rules for
// the fields they share are written twice with different paths, so change both tables together.
struct PostInstancesParamsBodyBootVolumeAttachmentVolume {
  std::optional<std::string> BillingTerm;
  // Starts at 0, below the minimum of 10 in kFields. A chosen capacity has to lie between 10 and
  // 64000.
  std::int64_t Capacity = 0;
  std::optional<PostInstancesParamsBodyBootVolumeAttachmentVolumeEncryptionKey> EncryptionKey;
  std::int64_t Iops = 0;
  std::string Name;
  std::optional<PostInstancesParamsBodyBootVolumeAttachmentVolumeProfile> Profile;
  std::optional<PostInstancesParamsBodyBootVolumeAttachmentVolumeResourceGroup> ResourceGroup;
  std::optional<PostInstancesParamsBodyBootVolumeAttachmentVolumeSourceSnapshot> SourceSnapshot;
  std::string Type;
};

struct PostInstancesParamsBodyBootVolumeAttachment {
  // The flag sits on the attachment here, while an attached volume has its AutoDelete on the
  // volume itself. A plain bool has no unset state, so leaving it alone means false.
  bool DeleteVolumeOnInstanceDelete = false;
  std::string Name;
  std::optional<PostInstancesParamsBodyBootVolumeAttachmentVolume> Volume;
};

struct VolumeAttachmentsItems0Volume {
  // Unset, false and true are three states, so a caller can leave the matter open, which the plain
  // flag of the boot attachment cannot express.
  std::optional<bool> AutoDelete;
  std::optional<std::string> BillingTerm;
  std::int64_t Capacity = 0;
  std::string Crn;
  std::optional<VolumeAttachmentsItems0VolumeEncryptionKey> EncryptionKey;
  std::string ID;
  std::int64_t Iops = 0;
  std::string Name;
  std::optional<VolumeAttachmentsItems0VolumeProfile> Profile;
  std::optional<VolumeAttachmentsItems0VolumeResourceGroup> ResourceGroup;
  std::optional<VolumeAttachmentsItems0VolumeSourceSnapshot> SourceSnapshot;
  std::string Type;
};

// The attachment and the volume inside it have names of their own. A bad volume name is reported
// at volume.name, which keeps it apart from the attachment's.
struct VolumeAttachmentsItems0 {
  std::string Name;
  std::optional<VolumeAttachmentsItems0Volume> Volume;
};

// Gathers the whole request. Its kFields mark nothing as Required, so that table does not stop a
// body for lacking an image, a profile or a zone.
struct PostInstancesBody {
  // Starts at 0, outside the 100 to 1000000 that kFields allows, which is 100 Mbps to 1 Tbps.
  std::int64_t Bandwidth = 0;  // Mbps
  std::optional<PostInstancesParamsBodyBootVolumeAttachment> BootVolumeAttachment;
  std::optional<PostInstancesParamsBodyImage> Image;
  // The element is an alias of a type from the initialization values, so a change to that model
  // also alters what this request can send.
  std::optional<std::vector<std::optional<KeysItems0>>> Keys;
  std::string Name;
  std::optional<std::vector<std::optional<NetworkInterfacesItems0>>> NetworkInterfaces;
  std::optional<PostInstancesParamsBodyPrimaryNetworkInterface> PrimaryNetworkInterface;
  std::optional<PostInstancesParamsBodyProfile> Profile;
  std::optional<PostInstancesParamsBodyResourceGroup> ResourceGroup;
  std::string UserData;
  std::optional<std::vector<std::optional<VolumeAttachmentsItems0>>> VolumeAttachments;
  std::optional<PostInstancesParamsBodyVpc> Vpc;
  // Comes from the shared models and is given no "body." path here, unlike the image, profile and
  // VPC references.
  std::optional<models::NameReference> Zone;
};

}  // namespace client::compute

template <>
struct platform::json::RecordTraits<
    client::compute::PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0> {
  using R = client::compute::PostInstancesParamsBodyPrimaryNetworkInterfaceFloatingIpsItems0;
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      Field("crn", &R::Crn),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
  };
};

template <>
struct platform::json::RecordTraits<
    client::compute::PostInstancesParamsBodyPrimaryNetworkInterface> {
  using R = client::compute::PostInstancesParamsBodyPrimaryNetworkInterface;
  // Path() is applied to what NameField returns, so the shared field definition stays in use and
  // the reported place becomes body.primary_network_interface.name.
  static constexpr auto kFields = std::tuple{
      Field("floating_ips", &R::FloatingIps),
      models::NameField(&R::Name).Path("body.primary_network_interface.name"),
      Field("port_speed", &R::PortSpeed),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
      Field("secondary_addresses", &R::SecondaryAddresses),
      Field("security_groups", &R::SecurityGroups),
      Field("subnet", &R::Subnet),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::NetworkInterfacesItems0> {
  using R = client::compute::NetworkInterfacesItems0;
  // NameField gets no Path() here because this record is a list element; a path from "body." would
  // break the rule that such paths start at the element.
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name),
      Field("port_speed", &R::PortSpeed),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
      Field("secondary_addresses", &R::SecondaryAddresses),
      Field("security_groups", &R::SecurityGroups),
      Field("subnet", &R::Subnet),
  };
};

template <>
struct platform::json::RecordTraits<
    client::compute::PostInstancesParamsBodyBootVolumeAttachmentVolume> {
  using R = client::compute::PostInstancesParamsBodyBootVolumeAttachmentVolume;
  // A capacity of 5 is reported at body.boot_volume_attachment.volume.capacity, and an iops of
  // 5000 at body.boot_volume_attachment.volume.iops.
  static constexpr auto kFields = std::tuple{
      Field("billing_term", &R::BillingTerm)
          .OneOf(client::compute::kVolumeBillingTermValues)
          .Path("body.boot_volume_attachment.volume.billing_term"),
      Field("capacity", &R::Capacity)
          .Minimum(10)
          .Maximum(64000)
          .Path("body.boot_volume_attachment.volume.capacity"),
      Field("encryption_key", &R::EncryptionKey),
      Field("iops", &R::Iops)
          .OneOf(client::compute::kVolumeIopsValues)
          .Path("body.boot_volume_attachment.volume.iops"),
      models::NameField(&R::Name).Path("body.boot_volume_attachment.volume.name"),
      Field("profile", &R::Profile),
      Field("resource_group", &R::ResourceGroup),
      Field("source_snapshot", &R::SourceSnapshot),
      Field("type", &R::Type)
          .OneOf(client::compute::kVolumeTypeValues)
          .Path("body.boot_volume_attachment.volume.type"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PostInstancesParamsBodyBootVolumeAttachment> {
  using R = client::compute::PostInstancesParamsBodyBootVolumeAttachment;
  static constexpr auto kFields = std::tuple{
      Field("delete_volume_on_instance_delete", &R::DeleteVolumeOnInstanceDelete).Always(),
      models::NameField(&R::Name).Path("body.boot_volume_attachment.name"),
      Field("volume", &R::Volume),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::VolumeAttachmentsItems0Volume> {
  using R = client::compute::VolumeAttachmentsItems0Volume;
  // The same capacity of 5 is reported at volume.capacity, because this volume hangs from a list
  // element. The path given here holds no index, so it does not tell which attachment was at
  // fault.
  static constexpr auto kFields = std::tuple{
      Field("auto_delete", &R::AutoDelete),
      Field("billing_term", &R::BillingTerm)
          .OneOf(client::compute::kVolumeBillingTermValues)
          .Path("volume.billing_term"),
      Field("capacity", &R::Capacity).Minimum(10).Maximum(64000).Path("volume.capacity"),
      Field("crn", &R::Crn),
      Field("encryption_key", &R::EncryptionKey),
      models::IDField(&R::ID).Path("volume.id"),
      Field("iops", &R::Iops).OneOf(client::compute::kVolumeIopsValues).Path("volume.iops"),
      models::NameField(&R::Name).Path("volume.name"),
      Field("profile", &R::Profile),
      Field("resource_group", &R::ResourceGroup),
      Field("source_snapshot", &R::SourceSnapshot),
      Field("type", &R::Type).OneOf(client::compute::kVolumeTypeValues).Path("volume.type"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::VolumeAttachmentsItems0> {
  using R = client::compute::VolumeAttachmentsItems0;
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name),
      Field("volume", &R::Volume),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PostInstancesBody> {
  using R = client::compute::PostInstancesBody;
  // Nested records are listed without rules of their own, since those stand in the RecordTraits
  // above, which have to be declared before the compiler needs them. A bandwidth of 50 fails at
  // body.bandwidth.
  static constexpr auto kFields = std::tuple{
      Field("bandwidth", &R::Bandwidth).Minimum(100).Maximum(1000000).Path("body.bandwidth"),
      Field("boot_volume_attachment", &R::BootVolumeAttachment),
      Field("image", &R::Image),
      Field("keys", &R::Keys),
      models::NameField(&R::Name).Path("body.name"),
      Field("network_interfaces", &R::NetworkInterfaces),
      Field("primary_network_interface", &R::PrimaryNetworkInterface),
      Field("profile", &R::Profile),
      Field("resource_group", &R::ResourceGroup),
      Field("user_data", &R::UserData),
      Field("volume_attachments", &R::VolumeAttachments),
      Field("vpc", &R::Vpc),
      Field("zone", &R::Zone),
  };
};

namespace client::compute {

using PostInstancesParams = BodyParams<PostInstancesBody>;

using PostInstancesCreated = Decoded<models::Instance>;
using PostInstancesBadRequest = ErrorRecord;

// Shares the /instances path with the instance list and is told apart by POST. Success is 201 with
// the new instance decoded as models::Instance.
inline constexpr Operation<PostInstancesParams, PostInstancesCreated> kPostInstances{
    .name = "PostInstances",
    .method = Method::kPost,
    .path = "/instances",
    .success = 201,
    .errors = {400}};

}  // namespace client::compute
