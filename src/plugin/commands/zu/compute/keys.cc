/*
 * Carries out the key commands by turning arguments and flags into compute API requests and
 * printing the keys that come back. List gathers all pages into one table with shortened
 * fingerprints; Get, Create and Set share one detail table that shows the fingerprint and public
 * key in full. Input is checked before the progress text and the request, and an API error ends
 * the method through Fail. Delete hands its texts and its request to ConfirmAndDelete.
 */
#include "plugin/commands/zu/compute/keys.h"

#include <string>
#include <string_view>
#include <vector>

#include "models/key.h"
#include "platform/text/printf.h"
#include "platform/text/split.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::Key;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;
using utils::I32toa;

// The second piece of the fingerprint ("SHA256:abc..." gives "abc..."), cut to 16 characters.
std::string ShortFingerprint(const Key& k) {
  // The pieces are views into the key's own fingerprint, so they are used only while k is alive.
  const std::vector<std::string_view> pieces = platform::text::Split(k.Fingerprint, ':');
  // The precision is an upper limit and the two dots are always added, so "SHA256:abc" gives
  // "abc..". In a fingerprint with more colons only the second piece counts: "MD5:aa:bb" gives
  // "aa..". Without a colon there is a single piece and the column shows "-".
  return pieces.size() < 2 ? "-" : platform::text::Sprintf("%.16s..", pieces[1]);
}

// The public key is left out and the fingerprint cut, since both are long and would widen every
// line of the list.
constexpr Column<Key> kKeyColumns[] = {
    {&Labels::ID, [](const Key& k) { return k.ID; }},
    {&Labels::Name, [](const Key& k) { return k.Name; }},
    {&Labels::Type, [](const Key& k) { return k.Type; }},
    {&Labels::Length, [](const Key& k) { return I32toa(k.Length); }},
    {&Labels::FingerPrint, ShortFingerprint},
    {&Labels::Created, [](const Key& k) { return HumanizeDate(k.CreatedAt); }},
    {&Labels::ResourceGroup, [](const Key& k) { return HumanizeTolvaID(k.ResourceGroup, true); }},
};

// Has the whole fingerprint, to be compared with one computed elsewhere, and the long form of the
// resource group.
constexpr Row<Key> kKeyRows[] = {
    {&Labels::ID, [](const Key& k) { return k.ID; }},
    {&Labels::Name, [](const Key& k) { return k.Name; }},
    {&Labels::Type, [](const Key& k) { return k.Type; }},
    {&Labels::Length, [](const Key& k) { return I32toa(k.Length); }},
    {&Labels::FingerPrint, [](const Key& k) { return k.Fingerprint; }},
    {&Labels::Key, [](const Key& k) { return k.PublicKey; }},
    {&Labels::Created, [](const Key& k) { return HumanizeDate(k.CreatedAt); }},
    {&Labels::ResourceGroup, [](const Key& k) { return HumanizeTolvaID(k.ResourceGroup, false); }},
};

}  // namespace

// Builds the key commands' own compute client from the plugin context and the API base URL.
Keys::Keys(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::compute::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Keys::List(const platform::cli::Context& c) {
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  Progress(c, T("Listing keys under account {{.AccountName}} as user {{.Username}}...", Who()));
  // The group filter is repeated for each page and only Start moves on, so the pages form one
  // consistent list.
  auto keys = CollectPages(
      [&](const std::string& start) {
        return Client->GetKeys({.ResourceGroupID = group, .Start = start});
      },
      &client::compute::GetKeysOKBody::Keys);
  // The only failure here that adds its own message to the API's error.
  if (!keys) return Fail(keys.error(), T("Failed to list SSH keys."));
  return ShowList(c, *keys, kKeyColumns);
}

platform::Result<void> Keys::Get(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("key id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting key {{.KeyID}} under account {{.AccountName}} as user {{.Username}}...",
                Who({{"KeyID", id}})));
  auto key = Client->GetKeysID({.ID = id});
  if (!key) return Fail(key.error());
  return ShowDetail(c, key->Payload, kKeyRows);
}

// Registers an existing public key under a name; no key pair is generated. Both the key text and
// the resource group must be obtained before the request is announced.
platform::Result<void> Keys::Create(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("key name and content are required"))) return *wrong;
  const std::string& name = c.Args()[0];
  // The second argument goes through FileArgument rather than being used directly, and a failure
  // there ends the command before the group is resolved.
  auto public_key = FileArgument(c.Args()[1]);
  if (!public_key) return public_key.error();
  auto group = ResourceGroup(c);
  if (!group) return group.error();
  Progress(c, T("Creating key {{.Name}} in resource group {{.ResourceGroup}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"Name", name}, {"ResourceGroup", group->Name}})));
  // The group's ID goes into the request, while its name served only the progress text.
  auto key = Client->PostKeys(
      {.Body = {
           .Name = name,
           .PublicKey = *public_key,
           .ResourceGroup = client::compute::PostKeysParamsBodyResourceGroup{.ID = group->ID}}});
  if (!key) return Fail(key.error());
  return ShowDetail(c, key->Payload, kKeyRows);
}

// The name is the only thing that can be changed, so a missing or empty name flag is an error
// here, unlike in the instance update, where other flags may stand in for it.
platform::Result<void> Keys::Set(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("key id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  const std::string name = c.String(metadata::zu::kNameFlag);
  if (name.empty()) return utils::FailWithError(T("key name is required"), UI);
  Progress(c, T("Updating key {{.KeyID}} under account {{.AccountName}} as user {{.Username}}...",
                Who({{"KeyID", id}})));
  // The body holds just the name; the ID travels beside it to select the key.
  auto key = Client->PatchKeysID({.Body = {.Name = name}, .ID = id});
  if (!key) return Fail(key.error());
  return ShowDetail(c, key->Payload, kKeyRows);
}

platform::Result<void> Keys::Delete(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("key id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  // The texts are complete before the question is asked, and the request waits inside the lambda
  // until ConfirmAndDelete calls it.
  return ConfirmAndDelete(
      c,
      {.question =
           T("This will delete key {{.KeyID}} and cannot be undone. Continue?", {{"KeyID", id}}),
       .progress = T("Deleting key {{.KeyID}} under account {{.AccountName}} as user "
                     "{{.Username}}...",
                     Who({{"KeyID", id}})),
       .done = T("Key {{.KeyID}} is deleted.", {{"KeyID", id}})},
      [&] { return Client->DeleteKeysID({.ID = id}); });
}

}  // namespace plugin::commands::zu::compute
