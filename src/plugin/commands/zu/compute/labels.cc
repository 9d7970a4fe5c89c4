/*
 * Supplies the translated headings that the compute tables share. The tables store pointers to
 * Labels members and the printing code reads members directly, so both depend on the one set that
 * Get returns.
 */
#include "plugin/commands/zu/compute/labels.h"

#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {

using i18n::T;

// Callers should take the labels from here when they print, not keep their own copies of the
// words.
const Labels& Labels::Get() {
  // The static is created on the first call, not at program start, so no T() call runs during
  // static initialisation. It is given a function instead of finished labels, which leaves the
  // translating to Translated.
  static i18n::Translated<Labels> labels([] {
    // Designated initialisers must follow the declaration order of the members, so a new label
    // goes at the same place here as in the struct. One that is forgotten may still compile and
    // would be left at its default value.
    return Labels{
        .AdditionalIntf = T("Additional Intf"),
        .AdditionalVolume = T("Additional Volume"),
        .Address = T("Address"),
        .Arch = T("Arch"),
        .Bandwidth = T("Bandwidth"),
        .BootVolume = T("Boot Volume"),
        .CPUArch = T("CPU Arch"),
        .CPUCores = T("CPU Cores"),
        .CPUFrequency = T("CPU Frequency"),
        .Completed = T("Completed"),
        .Created = T("Created"),
        .Family = T("Family"),
        .File = T("File"),
        .FileChecksum = T("File Checksum"),
        .FingerPrint = T("FingerPrint"),
        .FloatIPs = T("FloatIPs"),
        .Format = T("Format"),
        .GPUCores = T("GPU Cores"),
        .GPUCount = T("GPU Count"),
        .GPUManufacturer = T("GPU Manufacturer"),
        .GPUMemory = T("GPU Memory"),
        .GPUModel = T("GPU Model"),
        .ID = T("ID"),
        .Image = T("Image"),
        .Key = T("Key"),
        .Keys = T("Keys"),
        .Length = T("Length"),
        .Memory = T("Memory"),
        .Name = T("Name"),
        .OS = T("OS"),
        .OSVendor = T("OS Vendor"),
        .OSVersion = T("OS Version"),
        .Password = T("Password"),
        .PrimaryAddress = T("Primary Address"),
        .PrimaryIntf = T("Primary Intf"),
        .PrimaryV4 = T("Primary V4"),
        .Profile = T("Profile"),
        .ProvidedBy = T("Provided By"),
        .ResourceGroup = T("Resource Group"),
        .SecondaryAddress = T("Secondary Address"),
        .SecurityGroups = T("Security Groups"),
        .Speed = T("Speed"),
        .Started = T("Started"),
        .Status = T("Status"),
        .Subnet = T("Subnet"),
        .Target = T("Target"),
        .TargetIP = T("Target IP"),
        .TargetType = T("Target Type"),
        .Type = T("Type"),
        .VPC = T("VPC"),
        .Visibility = T("Visibility"),
        .Volume = T("Volume"),
        .Zone = T("Zone"),
    };
  });
  return labels.Get();
}

}  // namespace plugin::commands::zu::compute
