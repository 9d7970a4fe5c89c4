// The labels of the compute tables, translated together the first time a table is shown.
#pragma once

#include <string>

#include "plugin/utils/table.h"

namespace plugin::commands::zu::compute {

struct Labels {
  std::string Address;
  std::string Arch;
  std::string Created;
  std::string File;
  std::string FileChecksum;
  std::string FingerPrint;
  std::string FloatIPs;
  std::string Format;
  std::string ID;
  std::string Key;
  std::string Length;
  std::string Name;
  std::string OS;
  std::string OSVendor;
  std::string OSVersion;
  std::string PrimaryAddress;
  std::string PrimaryV4;
  std::string ResourceGroup;
  std::string SecondaryAddress;
  std::string SecurityGroups;
  std::string Speed;
  std::string Status;
  std::string Subnet;
  std::string Target;
  std::string TargetIP;
  std::string TargetType;
  std::string Type;
  std::string Visibility;
  std::string Volume;
  std::string Zone;

  static const Labels& Get();
};

template <class R>
using Column = utils::Column<R, Labels>;
template <class R>
using Row = utils::Row<R, Labels>;

}  // namespace plugin::commands::zu::compute
