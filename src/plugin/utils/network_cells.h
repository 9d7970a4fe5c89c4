// Table cells that the floating-IP and subnet tables of several handler packages show alike.
#pragma once

#include <optional>
#include <string>

#include "models/floating_ip.h"
#include "models/references.h"

namespace plugin::utils {

// The zone's name; "-" without a zone.
std::string ZoneName(const std::optional<models::InlineZone>& zone);

// What a floating IP is bound to: "intf" for a target with a primary address (an interface), "gw"
// for one without (a gateway), "-" without a target.
std::string TargetType(const models::FloatingIP& ip);
// The same, an interface's with its address: "intf (10.0.0.5)".
std::string TargetTypeWithAddress(const models::FloatingIP& ip);

}  // namespace plugin::utils
