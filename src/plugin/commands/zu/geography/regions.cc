/*
 * Lists the regions or shows one by name. Both commands announce the request, call the client
 * built in the constructor, and end in Fail with the error or in a table of the payload. The
 * tables pair a heading with a function that turns a region into cell text.
 */
#include "plugin/commands/zu/geography/regions.h"

#include <string>

#include "models/geography.h"
#include "plugin/commands/zu/geography/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::geography {
namespace {

using i18n::T;
using models::Region;

constexpr Column<Region> kRegionColumns[] = {
    {&Labels::Name, [](const Region& r) { return r.Name; }},
    {&Labels::Endpoint, [](const Region& r) { return r.Endpoint; }},
    {&Labels::Status, [](const Region& r) { return r.Status; }},
};

// Holds the same three fields as the list, but as a separate table, so a field added to one does
// not appear in the other.
constexpr Row<Region> kRegionRows[] = {
    {&Labels::Name, [](const Region& r) { return r.Name; }},
    {&Labels::Endpoint, [](const Region& r) { return r.Endpoint; }},
    {&Labels::Status, [](const Region& r) { return r.Status; }},
};

}  // namespace

Regions::Regions(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::geography::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Regions::List(const platform::cli::Context& c) {
  Progress(c, T("Listing regions under account {{.AccountName}} as user {{.Username}}...", Who()));
  // A single request, with no filter and no paging.
  auto regions = Client->GetRegions({});
  if (!regions) return Fail(regions.error());
  // The list itself, as decoded, not the record that holds it.
  return ShowList(c, regions->Payload.Regions, kRegionColumns);
}

platform::Result<void> Regions::Get(const platform::cli::Context& c) {
  // The first argument names the region; any others are ignored.
  if (auto wrong = AtLeastArgs(c, 1, T("region name is required"))) return *wrong;
  // Index 0 exists, because the check above has returned otherwise.
  const std::string& name = c.Args()[0];
  Progress(c, T("Getting region {{.RegionName}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"RegionName", name}})));
  auto region = Client->GetRegionsName({.Name = name});
  if (!region) return Fail(region.error());
  return ShowDetail(c, region->Payload, kRegionRows);
}

}  // namespace plugin::commands::zu::geography
