/*
 * Shows the zones of one region, or one zone of it. Both commands check the argument count before
 * they read the arguments, announce the request, call the client and pass the payload to a table,
 * or the error to Fail. A zone is looked up by region and name together, and the region comes
 * first on both command lines.
 */
#include "plugin/commands/zu/geography/zones.h"

#include <string>

#include "models/geography.h"
#include "plugin/commands/zu/geography/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::geography {
namespace {

using i18n::T;
using models::Zone;

// The region is optional in a zone: the cell is its name if present and "-" if not, so an absent
// value is never dereferenced. List and detail share this function and so agree.
std::string RegionName(const Zone& z) { return z.Region ? z.Region->Name : "-"; }

constexpr Column<Zone> kZoneColumns[] = {
    {&Labels::Name, [](const Zone& z) { return z.Name; }},
    {&Labels::Region, RegionName},
    {&Labels::Status, [](const Zone& z) { return z.Status; }},
};

constexpr Row<Zone> kZoneRows[] = {
    {&Labels::Name, [](const Zone& z) { return z.Name; }},
    {&Labels::Region, RegionName},
    {&Labels::Status, [](const Zone& z) { return z.Status; }},
};

}  // namespace

Zones::Zones(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::geography::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Zones::List(const platform::cli::Context& c) {
  // Exactly one argument: a second one is an error here, though Regions::Get ignores it.
  if (auto wrong = ExactArgs(c, 1, T("region name is required"))) return *wrong;
  const std::string& region = c.Args()[0];
  Progress(c, T("Listing zones in region {{.RegionName}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"RegionName", region}})));
  auto zones = Client->GetRegionsRegionNameZones({.RegionName = region});
  if (!zones) return Fail(zones.error());
  // The list itself, as decoded, not the record that holds it.
  return ShowList(c, zones->Payload.Zones, kZoneColumns);
}

platform::Result<void> Zones::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("region name and zone name are required"))) return *wrong;
  const std::string& region = c.Args()[0];
  const std::string& zone = c.Args()[1];
  Progress(c, T("Getting zones {{.ZoneName}} in region {{.RegionName}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"ZoneName", zone}, {"RegionName", region}})));
  auto found = Client->GetRegionsRegionNameZonesZoneName({.RegionName = region, .ZoneName = zone});
  if (!found) return Fail(found.error());
  return ShowDetail(c, found->Payload, kZoneRows);
}

}  // namespace plugin::commands::zu::geography
