#include "plugin/commands/zu/compute/labels.h"

#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {

using i18n::T;

const Labels& Labels::Get() {
  static const Labels labels{
      .Address = T("Address"),
      .Arch = T("Arch"),
      .Created = T("Created"),
      .File = T("File"),
      .FileChecksum = T("File Checksum"),
      .FingerPrint = T("FingerPrint"),
      .FloatIPs = T("FloatIPs"),
      .Format = T("Format"),
      .ID = T("ID"),
      .Key = T("Key"),
      .Length = T("Length"),
      .Name = T("Name"),
      .OS = T("OS"),
      .OSVendor = T("OS Vendor"),
      .OSVersion = T("OS Version"),
      .PrimaryAddress = T("Primary Address"),
      .PrimaryV4 = T("Primary V4"),
      .ResourceGroup = T("Resource Group"),
      .SecondaryAddress = T("Secondary Address"),
      .SecurityGroups = T("Security Groups"),
      .Speed = T("Speed"),
      .Status = T("Status"),
      .Subnet = T("Subnet"),
      .Target = T("Target"),
      .TargetIP = T("Target IP"),
      .TargetType = T("Target Type"),
      .Type = T("Type"),
      .Visibility = T("Visibility"),
      .Volume = T("Volume"),
      .Zone = T("Zone"),
  };
  return labels;
}

}  // namespace plugin::commands::zu::compute
