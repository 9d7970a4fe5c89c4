// The labels of the VPC, subnet and floating-IP tables, translated together the first time a
// table is shown, and again once the translate function has changed.
#pragma once

#include <string>

#include "plugin/utils/table.h"

namespace plugin::commands::zu::network {

struct Labels {
  std::string ACL;  // the same text in every locale
  std::string AddrAvailable;
  std::string AddrTotal;
  std::string Address;
  std::string Addresses;
  std::string Created;
  std::string Default;
  std::string Gateway;
  std::string ID;
  std::string IPV4CIDR;
  std::string IPV6CIDR;
  std::string IPVersion;
  std::string Name;
  std::string ResourceGroup;
  std::string Status;
  std::string SubnetCIDR;
  std::string Target;
  std::string TargetIP;
  std::string TargetType;
  std::string VPC;
  std::string Zone;

  static const Labels& Get();
};

template <class R>
using Column = utils::Column<R, Labels>;
template <class R>
using Row = utils::Row<R, Labels>;

}  // namespace plugin::commands::zu::network
