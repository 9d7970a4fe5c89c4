/*
 * Turns a floating IP's optional target and zone into cell texts, testing for absence before each
 * dereference.
 */
#include "plugin/utils/network_cells.h"

namespace plugin::utils {

std::string ZoneName(const std::optional<models::InlineZone>& zone) {
  return zone ? zone->Name : "-";
}

std::string TargetType(const models::FloatingIP& ip) {
  if (!ip.Target) return "-";
  return ip.Target->PrimaryIPV4Address.empty() ? "gw" : "intf";
}

std::string TargetTypeWithAddress(const models::FloatingIP& ip) {
  // An absent target and a gateway both fall to TargetType, so below here the target is present
  // and its address not empty.
  if (!ip.Target || ip.Target->PrimaryIPV4Address.empty()) return TargetType(ip);
  return "intf (" + ip.Target->PrimaryIPV4Address + ")";
}

std::string TargetIP(const models::FloatingIP& ip) {
  return ip.Target ? Atoa(ip.Target->PrimaryIPV4Address) : "";
}

}  // namespace plugin::utils
