/*
 * Supplies the headings of the VPC, subnet and floating-IP tables from one function-local set that
 * the calls to Get share.
 */
#include "plugin/commands/zu/network/labels.h"

#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::network {

using i18n::T;

const Labels& Labels::Get() {
  // Takes a function rather than a finished value, because the set is built again after the
  // translate function changes. The designators follow the order of declaration in Labels, as C++
  // requires.
  static i18n::Translated<Labels> labels([] {
    return Labels{
        .ACL = "ACL",
        .AddrAvailable = T("Addr available"),
        .AddrTotal = T("Addr Total"),
        .Address = T("Address"),
        .Addresses = T("Addresses"),
        .Created = T("Created"),
        .Default = T("Default"),
        .Gateway = T("Gateway"),
        .ID = T("ID"),
        .IPV4CIDR = T("IPv4 CIDR"),
        .IPV6CIDR = T("IPv6 CIDR"),
        .IPVersion = T("IPv*"),
        .Name = T("Name"),
        .ResourceGroup = T("Resource Group"),
        .Status = T("Status"),
        .SubnetCIDR = T("Subnet CIDR"),
        .Target = T("Target"),
        .TargetIP = T("Target IP"),
        .TargetType = T("Target Type"),
        .VPC = T("VPC"),
        .Zone = T("Zone"),
    };
  });
  return labels.Get();
}

}  // namespace plugin::commands::zu::network
