// The server instance profiles of the targeted region.
#include <string>

#include "models/instance_profile.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::InstanceProfile;

// A heading is a pointer to a Labels member, not text, so the table can be constexpr and holds no
// translated words.
constexpr Column<InstanceProfile> kProfileColumns[] = {
    {&Labels::Name, [](const InstanceProfile& p) { return p.Name; }},
    {&Labels::Family, [](const InstanceProfile& p) { return p.Family; }},
};

constexpr Row<InstanceProfile> kProfileRows[] = {
    {&Labels::Name, [](const InstanceProfile& p) { return p.Name; }},
    {&Labels::Family, [](const InstanceProfile& p) { return p.Family; }},
};

}  // namespace

// Takes no arguments and checks none.
platform::Result<void> Instances::ListProfiles(const platform::cli::Context& c) {
  Progress(c, T("Listing server profiles under account {{.AccountName}} as user {{.Username}}...",
                Who()));
  // The lambda fetches the page that begins at start, and the member pointer tells CollectPages
  // which field of a page body holds the entries. On an error the method returns before any list
  // is shown.
  auto profiles = CollectPages(
      [&](const std::string& start) { return Client->GetInstanceProfiles({.Start = start}); },
      &client::compute::GetInstanceProfilesOKBody::Profiles);
  if (!profiles) return Fail(profiles.error());
  return ShowList(c, *profiles, kProfileColumns);
}

platform::Result<void> Instances::GetProfile(const platform::cli::Context& c) {
  // This has to come before Args()[0], which would be out of range on an empty argument list.
  if (auto wrong = ExactArgs(c, 1, T("profile name is required."))) return *wrong;
  const std::string& name = c.Args()[0];
  Progress(c, T("Getting server profile {{.ProfileName}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"ProfileName", name}})));
  // The lookup key is the profile's name; the tables above show no separate ID.
  auto profile = Client->GetInstanceProfilesName({.Name = name});
  if (!profile) return Fail(profile.error());
  return ShowDetail(c, profile->Payload, kProfileRows);
}

}  // namespace plugin::commands::zu::compute
