/*
 * Holds the command catalogue as a constant table and turns it into command records on request.
 * The shared flag definitions come first, and the rows of kCommands copy them next to flags of
 * their own. ZUCommands walks the rows, sends descriptions and flag texts through T, puts the
 * cliprefixZU text in front of the usage line and returns new records. The table holds English
 * translation ids, so it needs no translate function itself, but ZUCommands does, and its records
 * keep the language that was current when it ran.
 */
#include "plugin/metadata/zu/commands.h"

#include "plugin/i18n/i18n.h"

namespace plugin::metadata::zu {
namespace {

using K = FlagKind;

// Shared definitions, copied by value into each command that lists them.
constexpr FlagEntry kForce{"force, f", K::kBool, "Force the operation without confirmation", ""};
// The usage comes in two pieces because the first is a translation id and the second is a flag
// name that must read the same in every language. ZUCommands joins them after the translation with
// nothing in between, so a translated text has to end in "--" just as the English one does.
constexpr FlagEntry kResourceGroupID{kResourceGroupIDFlag, K::kString,
                                     "ID of the resource group. This option is exclusive with --",
                                     "resource-group-name"};
// The counterpart of kResourceGroupID: each text names the other flag. Rows that list one list
// both, and a new row should do the same, or its help would point to a flag that the command does
// not have. The exclusion is stated here in words only, since FlagEntry has no field for it.
constexpr FlagEntry kResourceGroupName{
    kResourceGroupNameFlag, K::kString,
    "Name of the resource group. This option is exclusive with --", "resource-group-id"};
// The rows that delete, release, cancel or remove something take kForce instead of this flag;
// instance-reboot and instance-stop take both. A new command that prints a record or a list
// belongs with the rows that have it.
constexpr FlagEntry kJSON{kJSONFlag, K::kBool, "Format output in JSON", ""};

// The filters of the lists. A list's resource group is a filter, unlike the group a create
// command places its record in, so it has a text of its own.
constexpr FlagEntry kResourceGroupFilter{kResourceGroupIDFlag, K::kString,
                                         "Filter by the ID of a resource group", ""};
// The same flag name as in floating-ip-reserve, where it chooses the target zone of the new
// address and not a filter. That row therefore declares kZoneFlag with its own text, and this
// entry is for lists.
constexpr FlagEntry kZoneFilter{kZoneFlag, K::kString, "Filter by the name of a zone", ""};

// What subnet-create and subnet-update attach to the subnet.
constexpr FlagEntry kNetworkACLAttachment{kNetworkACLIDFlag, K::kString,
                                          "ID of the network ACL to attach to the subnet", ""};
// A shared text and not a shared FlagEntry, because the two commands spell the flag differently:
// subnet-create declares "public-gateway" and subnet-update "public-gateway-id". One common entry
// would rename the flag of one command, while the common text keeps a single translation id for
// both.
constexpr std::string_view kPublicGatewayAttachment =
    "ID of the public gateway to attach to the subnet";

// The fields are filled by position: name, alias, description, usage, flags. A row may hold at
// most eight flags (FlagList::kCapacity); a ninth reaches the throw during constant evaluation and
// so stops the build. The longest rows, instance-create and subnets, have seven. The usage line is
// written by hand and not derived from the flag list, so a flag that is added, renamed or dropped
// has to be changed in both places. The order of the flags carries over into the records, whereas
// the order of the rows is free, since getZUCommands sorts them by name.
constexpr CommandEntry kCommands[] = {
    {"floating-ip",
     "ip",
     "View details of a floating ip",
     "floating-ip FLOATING_IP_ID [--json]",
     {kJSON}},
    {"floating-ip-release",
     "ipd",
     "Release a floating ip",
     "floating-ip-release FLOATING_IP_ID [-f, --force]",
     {kForce}},
    {"floating-ip-reserve",
     "ipc",
     "Reserve a floating IP",
     "floating-ip-reserve FLOATING_IP_NAME (--zone ZONE_NAME | --nic-id NIC_ID) "
     "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]",
     {{kZoneFlag, K::kString, "Name of the target zone. This option is exclusive with --",
       kNICIDFlag},
      {kNICIDFlag, K::kString,
       "ID of the target network interface. This option is exclusive with --", kZoneFlag},
      kResourceGroupID,
      kResourceGroupName,
      kJSON}},
    {"floating-ip-update",
     "ipu",
     "Update a floating ip",
     "floating-ip-update FLOATING_IP_ID [--name NEW_NAME] [--nic-id NIC_ID] [--json]",
     {{kNameFlag, K::kString, "New name of the floating ip", ""},
      {kNICIDFlag, K::kString, "ID of the network interface to associate", ""},
      kJSON}},
    {"floating-ips",
     "ips",
     "List all floating ips",
     "floating-ips [--zone ZONE_NAME] [--resource-group-id RESOURCE_GROUP_ID] [--json]",
     {kZoneFilter, kResourceGroupFilter, kJSON}},
    {"image", "", "View details of an image", "image IMAGE_ID [--json]", {kJSON}},
    {"images", "", "List all images in the region", "images [--json]", {kJSON}},
    {"instance",
     "in",
     "View details of a server instance",
     "instance INSTANCE_ID [--json]",
     {kJSON}},
    {"instance-action",
     "in-ac",
     "View details of an action on a server instance",
     "instance-action INSTANCE_ID ACTION_ID [--json]",
     {kJSON}},
    {"instance-action-cancel",
     "in-acd",
     "Cancel a pending server instance action",
     "instance-action-cancel INSTANCE_ID ACTION_ID [-f, --force]",
     {kForce}},
    {"instance-actions",
     "in-acs",
     "List all pending, running, and recent actions on a server instance",
     "instance-actions INSTANCE_ID [--json]",
     {kJSON}},
    {"instance-create",
     "inc",
     "Create a server instance",
     "instance-create INSTANCE_NAME VPC_ID ZONE_NAME PROFILE_NAME SUBNET_ID BANDWIDTH "
     "(--image-id IMAGE_ID) (--key-ids IDS) [--user-data DATA] "
     "[--network-interface NETWORK_INTERFACE_JSON | @NETWORK_INTERFACE_JSON_FILE] "
     "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]",
     {{kImageIDFlag, K::kString, "ID of the image", ""},
      {kKeyIDsFlag, K::kString, "Comma separated IDs of SSH keys", ""},
      {kUserDataFlag, K::kString, "data|@data-file. User data to transfer to the server instance",
       ""},
      {kNetworkInterfaceFlag, K::kString,
       "NETWORK_INTERFACE_JSON|@NETWORK_INTERFACE_JSON_FILE, network interface attachment in json "
       "or json file",
       ""},
      kResourceGroupID,
      kResourceGroupName,
      kJSON}},
    {"instance-delete",
     "ind",
     "Delete a server instance",
     "instance-delete INSTANCE_ID [-f, --force]",
     {kForce}},
    {"instance-network-interface",
     "in-nic",
     "View details of a network interface of a server instance",
     "instance-network-interface INSTANCE_ID NIC_ID [--json]",
     {kJSON}},
    {"instance-network-interface-floating-ip",
     "in-nic-ip",
     "View details of a floating IP associated with a network interface",
     "instance-network-interface-floating-ip INSTANCE_ID NIC_ID FLOATING_IP_ID [--json]",
     {kJSON}},
    {"instance-network-interface-floating-ip-add",
     "in-nic-ipc",
     "Associate a floating IP with a network interface",
     "instance-network-interface-floating-ip-add INSTANCE_ID NIC_ID FLOATING_IP_ID [--json]",
     {kJSON}},
    {"instance-network-interface-floating-ip-remove",
     "in-nic-ipd",
     "Disassociate a floating IP from a network interface",
     "instance-network-interface-floating-ip-remove INSTANCE_ID NIC_ID FLOATING_IP_ID [-f, "
     "--force]",
     {kForce}},
    {"instance-network-interface-floating-ips",
     "in-nic-ips",
     "List all floating IPs associated with a network interface",
     "instance-network-interface-floating-ips INSTANCE_ID NIC_ID [--json]",
     {kJSON}},
    {"instance-network-interface-update",
     "in-nicu",
     "Update a network interface of a server instance",
     "instance-network-interface-update INSTANCE_ID NIC_ID [--name NEW_NAME] "
     "[--port-speed PORT_SPEED] [--json]",
     {{kNameFlag, K::kString, "New name of NIC", ""},
      {kPortSpeedFlag, K::kInt64, "New port speed of NIC (in megabits per second)", ""},
      kJSON}},
    {"instance-network-interfaces",
     "in-nics",
     "List all network interfaces of a server instance",
     "instance-network-interfaces INSTANCE_ID [--json]",
     {kJSON}},
    {"instance-profile",
     "in-pr",
     "View details of a server instance profile",
     "instance-profile PROFILE_NAME [--json]",
     {kJSON}},
    {"instance-profiles",
     "in-prs",
     "List all server instance profiles in the region",
     "instance-profiles [--json]",
     {kJSON}},
    {"instance-reboot",
     "in-reboot",
     "Reboot a server instance",
     "instance-reboot INSTANCE_ID [-f, --force] [--json]",
     {kJSON, kForce}},
    {"instance-start",
     "in-start",
     "Start a server instance",
     "instance-start INSTANCE_ID [--json]",
     {kJSON}},
    {"instance-stop",
     "in-stop",
     "Stop a server instance",
     "instance-stop INSTANCE_ID [-f, --force] [--json]",
     {kJSON, kForce}},
    {"instance-update",
     "inu",
     "Update a server instance",
     "instance-update INSTANCE_ID [--name NEW_NAME] [--profile PROFILE_NAME] "
     "[--bandwidth BANDWIDTH]  [--json]",
     {{kNameFlag, K::kString, "New name of the server instance", ""},
      {kProfileFlag, K::kString, "Name of the new profile of the server instance", ""},
      {kBandwidthFlag, K::kInt64,
       "The total bandwidth (in megabits per second) shared across the virtual server instance's "
       "network interfaces",
       ""},
      kJSON}},
    {"instance-volume-attachment",
     "in-vol",
     "View details of a volume attachment of a server instance",
     "instance-volume-attachment INSTANCE_ID VOLUME_ATTACHMENT_ID [--json]",
     {kJSON}},
    {"instance-volume-attachment-update",
     "in-volu",
     "Update a volume attachment",
     "instance-volume-attachment-update INSTANCE_ID VOLUME_ATTACHMENT_ID (--name NEW_NAME) "
     "[--json]",
     {{kNameFlag, K::kString, "New name of the volume", ""}, kJSON}},
    {"instance-volume-attachments",
     "in-vols",
     "List all volume attachments of a server instance",
     "instance-volume-attachments INSTANCE_ID [--json]",
     {kJSON}},
    {"instances",
     "ins",
     "List all server instances",
     "instances [--resource-group-id RESOURCE_GROUP_ID] [--zone ZONE_NAME] "
     "[--subnet-id SUBNET_ID] [--vpc-id VPC_ID] [--json]",
     {kResourceGroupFilter,
      kZoneFilter,
      {kSubnetIDFlag, K::kString, "Filter by the ID of the subnet of a network interface", ""},
      {kVpcIDFlag, K::kString, "Filter by the ID of a VPC", ""},
      kJSON}},
    {"key", "", "View details of a key", "key KEY_ID [--json]", {kJSON}},
    {"key-create",
     "keyc",
     "Import an RSA public key",
     "key-create KEY_NAME (KEY | @KEY_FILE) "
     "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]",
     {kResourceGroupID, kResourceGroupName, kJSON}},
    {"key-delete", "keyd", "Delete a key", "key-delete KEY_ID [-f, --force]", {kForce}},
    {"key-update",
     "keyu",
     "Update the name of a key",
     "key-update KEY_ID --name NEW_NAME [--json]",
     {{kNameFlag, K::kString, "New name for the key", ""}, kJSON}},
    {"keys",
     "",
     "List all keys",
     "keys [--resource-group-id RESOURCE_GROUP_ID] [--json]",
     {kResourceGroupFilter, kJSON}},
    {"region", "", "View details of a region", "region REGION_NAME [--json]", {kJSON}},
    {"regions", "", "List all regions", "regions [--json]", {kJSON}},
    {"subnet", "", "View details of a subnet", "subnet SUBNET_ID [--json]", {kJSON}},
    {"subnet-create",
     "subnetc",
     "Create a subnet",
     "subnet-create SUBNET_NAME VPC_ID ZONE_NAME --ipv4-cidr-block CIDR_BLOCK "
     "[--network-acl-id ACL_ID] [--public-gateway PUBLIC_GATEWAY_ID] "
     "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]",
     {{kIPV4CidrBlockFlag, K::kString, "the IPv4 range of the subnet, this is exclusive with --",
       "ipv4-address-count"},
      kNetworkACLAttachment,
      {kPublicGatewayFlag, K::kString, kPublicGatewayAttachment, ""},
      kResourceGroupID,
      kResourceGroupName,
      kJSON}},
    {"subnet-delete",
     "subnetd",
     "Delete a subnet",
     "subnet-delete SUBNET_ID [-f, --force]",
     {kForce}},
    {"subnet-update",
     "subnetu",
     "Update a subnet",
     "subnet-update SUBNET_ID  [--name NEW_NAME] [--network-acl-id ACL_ID] "
     "[--public-gateway-id PUBLIC_GATEWAY_ID] [--json]",
     {{kNameFlag, K::kString, "New name of the subnet", ""},
      kNetworkACLAttachment,
      {kPublicGatewayIDFlag, K::kString, kPublicGatewayAttachment, ""},
      kJSON}},
    {"subnets",
     "",
     "List all subnets",
     "subnets [--zone ZONE_NAME] [--vpc-id VPC_ID | --vpc-name VPC_NAME] "
     "[--network-acl-id ACL_ID | --network-acl-name ACL_NAME] "
     "[--resource-group-id RESOURCE_GROUP_ID] [--json]",
     {kZoneFilter,
      {kVpcIDFlag, K::kString, "Filter by the ID of a VPC. This option is exclusive with --",
       kVpcNameFlag},
      {kVpcNameFlag, K::kString, "Filter by the name of a VPC. This option is exclusive with --",
       kVpcIDFlag},
      {kNetworkACLIDFlag, K::kString,
       "Filter by the ID of a network ACL. This option is exclusive with --", kNetworkACLNameFlag},
      {kNetworkACLNameFlag, K::kString,
       "Filter by the name of a network ACL. This option is exclusive with --", kNetworkACLIDFlag},
      kResourceGroupFilter,
      kJSON}},
    {"vpc", "", "View details of a VPC", "vpc VPC_ID [--json]", {kJSON}},
    {"vpc-create",
     "vpcc",
     "Create a VPC",
     "vpc-create VPC_NAME [--default] [--default-network-acl-id ACL_ID] "
     "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]",
     {{kDefaultFlag, K::kBool, "Make this VPC default for the account", ""},
      {kDefaultNetworkACLIDFlag, K::kString, "ID of the default network ACL of the VPC", ""},
      kResourceGroupID,
      kResourceGroupName,
      kJSON}},
    {"vpc-delete", "vpcd", "Delete a VPC", "vpc-delete VPC_ID [-f, --force]", {kForce}},
    {"vpc-update",
     "vpcu",
     "Update a VPC",
     "vpc-update VPC_ID [--name NEW_NAME] [--json]",
     {{kNameFlag, K::kString, "New name of the VPC", ""}, kJSON}},
    {"vpcs",
     "",
     "List all VPCs",
     "vpcs [--resource-group-id RESOURCE_GROUP_ID] [--json]",
     {kResourceGroupFilter, kJSON}},
    {"zone", "", "View details of a zone", "zone REGION_NAME ZONE_NAME [--json]", {kJSON}},
    {"zones", "", "List all zones in a region", "zones REGION_NAME [--json]", {kJSON}},
};

}  // namespace

// The trailing space lets a row's usage follow directly: the text is "${COMMAND_NAME} vx-ng ", and
// the row "keys" continues it with "keys [--resource-group-id ...". The placeholder is left
// unfilled here.
std::string cliprefixZU() {
  return std::string(kCommandNamePlaceholder) + " " + std::string(kCategory) + " ";
}

// A view of the constant table itself, valid for the whole run and not a copy. Its texts are still
// translation ids and its usage lines lack the prefix; ZUCommands gives the same rows in the same
// order, ready for display.
std::span<const CommandEntry> CommandEntries() { return kCommands; }

// Each call asks T again and builds a new vector that belongs to the caller, which may reorder it
// as getZUCommands does. Called too early it does not fail: T then speaks through the default
// en_US Translator, and Commands(), which keeps its first result, would hold those texts for the
// rest of the run.
std::vector<platform::cli::Command> ZUCommands() {
  using i18n::T;
  std::vector<platform::cli::Command> out;
  out.reserve(std::size(kCommands));
  for (const CommandEntry& entry : kCommands) {
    // The record is created in place and filled through this reference. That holds because the
    // next emplace_back comes only after the last use of the reference in this pass.
    platform::cli::Command& c = out.emplace_back();
    c.name = entry.name;
    // An empty alias must not enter the list: the help template writes ", " before each element,
    // so a command such as "image" would show a stray comma after its name.
    if (!entry.alias.empty()) c.aliases.emplace_back(entry.alias);
    // The usage line bypasses T because it consists of names the user has to type and of
    // placeholders for their values. The row "key" becomes "${COMMAND_NAME} vx-ng key KEY_ID
    // [--json]".
    c.usage = cliprefixZU() + std::string(entry.usage);
    // The English text is the lookup key, so rewording a description in the table also changes its
    // id. Unless the catalogues change with it, T finds nothing and returns the English text as it
    // is.
    c.description = T(entry.description);
    c.category = kCategory;
    // The loop covers the filled part of the inline array: for "floating-ip" it sees one flag, not
    // the eight slots.
    for (const FlagEntry& f : entry.flags) {
      // Translating comes before appending, because the joined text is no id in the table. For the
      // zone flag of floating-ip-reserve the result ends in "exclusive with --nic-id"; an empty
      // second part leaves the translated text unchanged. The name is passed on as declared, so
      // "force, f" is not split here.
      c.flags.push_back({f.kind, std::string(f.name), T(f.usage) + std::string(f.appended)});
    }
  }
  return out;
}

}  // namespace plugin::metadata::zu
