#include "plugin/commands/zu/compute/labels.h"

#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {

using i18n::T;

const Labels& Labels::Get() {
  static const Labels labels{
      .Arch = T("Arch"),
      .Created = T("Created"),
      .File = T("File"),
      .FileChecksum = T("File Checksum"),
      .FingerPrint = T("FingerPrint"),
      .Format = T("Format"),
      .ID = T("ID"),
      .Key = T("Key"),
      .Length = T("Length"),
      .Name = T("Name"),
      .OS = T("OS"),
      .OSVendor = T("OS Vendor"),
      .OSVersion = T("OS Version"),
      .ResourceGroup = T("Resource Group"),
      .Status = T("Status"),
      .Type = T("Type"),
      .Visibility = T("Visibility"),
  };
  return labels;
}

}  // namespace plugin::commands::zu::compute
