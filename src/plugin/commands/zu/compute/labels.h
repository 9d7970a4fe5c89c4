// The labels of the compute tables, translated together the first time a table is shown, and
// again once the translate function has changed.
#pragma once

#include <string>

#include "plugin/utils/table.h"

namespace plugin::commands::zu::compute {

// Field names stand in byte order, capitals before small letters, so CPUFrequency comes before
// Completed. Designated initializers must follow this order of declaration: a field moved here has
// to move in the initializer too, or it no longer compiles. A field left out there is still valid
// C++ and gives an empty heading.
struct Labels {
  std::string AdditionalIntf;
  std::string AdditionalVolume;
  std::string Address;
  std::string Arch;
  std::string Bandwidth;
  std::string BootVolume;
  std::string CPUArch;
  std::string CPUCores;
  std::string CPUFrequency;
  std::string Completed;
  std::string Created;
  std::string Family;
  std::string File;
  std::string FileChecksum;
  std::string FingerPrint;
  std::string FloatIPs;
  std::string Format;
  std::string GPUCores;
  std::string GPUCount;
  std::string GPUManufacturer;
  std::string GPUMemory;
  std::string GPUModel;
  std::string ID;
  std::string Image;
  std::string Key;
  std::string Keys;
  std::string Length;
  std::string Memory;
  std::string Name;
  std::string OS;
  std::string OSVendor;
  std::string OSVersion;
  std::string Password;
  std::string PrimaryAddress;
  std::string PrimaryIntf;
  std::string PrimaryV4;
  std::string Profile;
  std::string ProvidedBy;
  std::string ResourceGroup;
  std::string SecondaryAddress;
  std::string SecurityGroups;
  std::string Speed;
  std::string Started;
  std::string Status;
  std::string Subnet;
  std::string Target;
  std::string TargetIP;
  std::string TargetType;
  std::string Type;
  std::string VPC;
  std::string Visibility;
  std::string Volume;
  std::string Zone;

  static const Labels& Get();
};

// Binds the label type, so a table for record type R names a heading by pointer to member, such as
// &Labels::Name.
template <class R>
using Column = utils::Column<R, Labels>;
// The same binding for the detail view.
template <class R>
using Row = utils::Row<R, Labels>;

}  // namespace plugin::commands::zu::compute
