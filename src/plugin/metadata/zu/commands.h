// The plug-in's command catalogue as data: one row per command, texts as their translation ids.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/command.h"
#include "platform/cli/flag.h"

namespace plugin::metadata::zu {

using platform::cli::FlagKind;

// One flag as declared: "force, f" names the long form and its one-letter form.
struct FlagEntry {
  std::string_view name;
  FlagKind kind = FlagKind::kBool;
  std::string_view usage;     // translation id
  std::string_view appended;  // an untranslated flag name that follows the translated usage
};

// A command's flags in declared order, held inline so that the catalogue is constant data.
class FlagList {
 public:
  static constexpr std::size_t kCapacity = 8;
  constexpr FlagList(std::initializer_list<FlagEntry> flags) {
    if (flags.size() > kCapacity) throw "too many flags for one command";
    for (const FlagEntry& f : flags) items_[size_++] = f;
  }
  constexpr const FlagEntry* begin() const { return items_; }
  constexpr const FlagEntry* end() const { return items_ + size_; }
  constexpr std::size_t size() const { return size_; }

 private:
  FlagEntry items_[kCapacity] = {};
  std::size_t size_ = 0;
};

struct CommandEntry {
  std::string_view name;
  std::string_view alias;        // empty when the command has none
  std::string_view description;  // translation id
  std::string_view usage;        // follows the prefix; never translated
  FlagList flags;
};

inline constexpr std::string_view kCategory = "vx-ng";

// Names of flags, as the catalogue rows declare them and the handlers read them.
inline constexpr std::string_view kJSONFlag = "json";
inline constexpr std::string_view kNameFlag = "name";
inline constexpr std::string_view kResourceGroupIDFlag = "resource-group-id";
inline constexpr std::string_view kResourceGroupNameFlag = "resource-group-name";
// The force flag is declared as "force, f" and read by its short name.
inline constexpr std::string_view kForceFlag = "f";
// Names that the instance handlers read, as their rows declare them.
inline constexpr std::string_view kBandwidthFlag = "bandwidth";
inline constexpr std::string_view kImageIDFlag = "image-id";
inline constexpr std::string_view kKeyIDsFlag = "key-ids";
inline constexpr std::string_view kNetworkInterfaceFlag = "network-interface";
inline constexpr std::string_view kPortSpeedFlag = "port-speed";
inline constexpr std::string_view kProfileFlag = "profile";
inline constexpr std::string_view kSubnetIDFlag = "subnet-id";
inline constexpr std::string_view kUserDataFlag = "user-data";
// Names that the network handlers read, as their rows declare them.
inline constexpr std::string_view kDefaultFlag = "default";
inline constexpr std::string_view kDefaultNetworkACLIDFlag = "default-network-acl-id";
inline constexpr std::string_view kIPV4CidrBlockFlag = "ipv4-cidr-block";
inline constexpr std::string_view kNetworkACLIDFlag = "network-acl-id";
inline constexpr std::string_view kNetworkACLNameFlag = "network-acl-name";
inline constexpr std::string_view kNICIDFlag = "nic-id";
inline constexpr std::string_view kPublicGatewayFlag = "public-gateway";       // subnet-create
inline constexpr std::string_view kPublicGatewayIDFlag = "public-gateway-id";  // subnet-update
inline constexpr std::string_view kVpcIDFlag = "vpc-id";
inline constexpr std::string_view kVpcNameFlag = "vpc-name";
inline constexpr std::string_view kZoneFlag = "zone";

// Stands for the host CLI's name in the usage lines until the help printer puts the name in.
inline constexpr std::string_view kCommandNamePlaceholder = "${COMMAND_NAME}";

// The text in front of every usage line: the placeholder and the category.
std::string cliprefixZU();

// The offered commands as declared, in no particular order.
std::span<const CommandEntry> CommandEntries();

// The catalogue records for CommandEntries(), texts translated now. Call it only after the
// translate function is installed.
std::vector<platform::cli::Command> ZUCommands();

}  // namespace plugin::metadata::zu
