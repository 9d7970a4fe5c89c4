// Table cells, and the floating-IP tables, that several handler packages show alike: the floating
// IPs of an instance's interface (compute) and the account's floating IPs and subnets (network).
#pragma once

#include <optional>
#include <string>

#include "models/floating_ip.h"
#include "models/references.h"
#include "plugin/utils/table.h"
#include "plugin/utils/utils.h"

namespace plugin::utils {

// The zone's name; "-" without a zone.
std::string ZoneName(const std::optional<models::InlineZone>& zone);

// What a floating IP is bound to: "intf" for a target with a primary address (an interface), "gw"
// for one without (a gateway), "-" without a target.
std::string TargetType(const models::FloatingIP& ip);
// The same, an interface's with its address: "intf (10.0.0.5)".
std::string TargetTypeWithAddress(const models::FloatingIP& ip);
// The target's primary address, "-" when it has none; empty without a target.
std::string TargetIP(const models::FloatingIP& ip);
inline bool IsBound(const models::FloatingIP& ip) { return ip.Target.has_value(); }

// The list table of floating IPs over a package's labels `L`. The target is short in every
// floating-IP table; the resource group is short unless `kLongGroup`.
template <class L, bool kLongGroup>
inline constexpr Column<models::FloatingIP, L> kFloatingIPColumns[] = {
    {&L::ID, [](const models::FloatingIP& f) { return f.ID; }},
    {&L::Address, [](const models::FloatingIP& f) { return f.Address; }},
    {&L::Name, [](const models::FloatingIP& f) { return f.Name; }},
    {&L::Target, [](const models::FloatingIP& f) { return HumanizeTolvaID(f.Target, true); }},
    {&L::TargetType, TargetTypeWithAddress},
    {&L::Created, [](const models::FloatingIP& f) { return HumanizeDate(f.CreatedAt); }},
    {&L::Status, [](const models::FloatingIP& f) { return f.Status; }},
    {&L::Zone, [](const models::FloatingIP& f) { return ZoneName(f.Zone); }},
    {&L::ResourceGroup,
     [](const models::FloatingIP& f) { return HumanizeTolvaID(f.ResourceGroup, !kLongGroup); }},
};

// The detail table of one floating IP over a package's labels `L`, the target short and the
// resource group long. The Target IP row is left out without a target when `kTargetIPOnlyBound`.
template <class L, bool kTargetIPOnlyBound>
inline constexpr Row<models::FloatingIP, L> kFloatingIPRows[] = {
    {&L::ID, [](const models::FloatingIP& f) { return f.ID; }},
    {&L::Address, [](const models::FloatingIP& f) { return f.Address; }},
    {&L::Name, [](const models::FloatingIP& f) { return f.Name; }},
    {&L::Target, [](const models::FloatingIP& f) { return HumanizeTolvaID(f.Target, true); }},
    {&L::TargetType, TargetType},
    {&L::TargetIP, TargetIP, kTargetIPOnlyBound ? IsBound : nullptr},
    {&L::Created, [](const models::FloatingIP& f) { return HumanizeDate(f.CreatedAt); }},
    {&L::Status, [](const models::FloatingIP& f) { return f.Status; }},
    {&L::Zone, [](const models::FloatingIP& f) { return ZoneName(f.Zone); }},
    {&L::ResourceGroup,
     [](const models::FloatingIP& f) { return HumanizeTolvaID(f.ResourceGroup, false); }},
};

}  // namespace plugin::utils
