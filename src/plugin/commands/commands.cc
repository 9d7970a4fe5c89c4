/*
 * Turns the command catalogue into a runnable command-line application. A constant table pairs
 * command names with handler methods; GetCliApp wraps each row in a guarded action, collects the
 * actions by name, and createActionCommands joins them to the catalogue's entries. When a command
 * runs, its action first calls PreChecktRequirement and reaches the handler only if that succeeds.
 * The context and UI are shared by reference between all the actions, so both must outlive the
 * application.
 */
#include "plugin/commands/commands.h"

#include <utility>

#include "plugin/commands/zu/compute/images.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/keys.h"
#include "plugin/commands/zu/geography/regions.h"
#include "plugin/commands/zu/geography/zones.h"
#include "plugin/commands/zu/network/floating_ips.h"
#include "plugin/commands/zu/network/subnets.h"
#include "plugin/commands/zu/network/vpcs.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/metadata.h"
#include "plugin/utils/utils.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands {
namespace {

// A row takes effect only if the catalogue has an entry of the same name, since the commands are
// built by walking the catalogue. The reverse holds too: a handler method without a row here, such
// as Instances::Reset, is reached by no command.
constexpr Binding kActionTable[] = {
    Bind<&zu::network::FloatingIPs::Get>("floating-ip"),
    Bind<&zu::network::FloatingIPs::Delete>("floating-ip-release"),
    Bind<&zu::network::FloatingIPs::Create>("floating-ip-reserve"),
    Bind<&zu::network::FloatingIPs::Set>("floating-ip-update"),
    Bind<&zu::network::FloatingIPs::List>("floating-ips"),
    Bind<&zu::compute::Images::Get>("image"),
    Bind<&zu::compute::Images::List>("images"),
    Bind<&zu::compute::Instances::Get>("instance"),
    Bind<&zu::compute::Instances::GetAction>("instance-action"),
    Bind<&zu::compute::Instances::DeleteAction>("instance-action-cancel"),
    Bind<&zu::compute::Instances::ListActions>("instance-actions"),
    Bind<&zu::compute::Instances::Create>("instance-create"),
    Bind<&zu::compute::Instances::Delete>("instance-delete"),
    Bind<&zu::compute::Instances::GetInterface>("instance-network-interface"),
    Bind<&zu::compute::Instances::GetInterfaceFloatingIP>("instance-network-interface-floating-ip"),
    Bind<&zu::compute::Instances::AddInterfaceFloatingIP>(
        "instance-network-interface-floating-ip-add"),
    Bind<&zu::compute::Instances::RemoveInterfaceFloatingIP>(
        "instance-network-interface-floating-ip-remove"),
    Bind<&zu::compute::Instances::ListInterfaceFloatingIP>(
        "instance-network-interface-floating-ips"),
    Bind<&zu::compute::Instances::InterfaceSet>("instance-network-interface-update"),
    Bind<&zu::compute::Instances::ListInterfaces>("instance-network-interfaces"),
    Bind<&zu::compute::Instances::GetProfile>("instance-profile"),
    Bind<&zu::compute::Instances::ListProfiles>("instance-profiles"),
    Bind<&zu::compute::Instances::Reboot>("instance-reboot"),
    Bind<&zu::compute::Instances::Start>("instance-start"),
    Bind<&zu::compute::Instances::Stop>("instance-stop"),
    Bind<&zu::compute::Instances::Set>("instance-update"),
    Bind<&zu::compute::Instances::GetVolAttachment>("instance-volume-attachment"),
    Bind<&zu::compute::Instances::VolAttachmentSet>("instance-volume-attachment-update"),
    Bind<&zu::compute::Instances::ListVolAttachments>("instance-volume-attachments"),
    Bind<&zu::compute::Instances::List>("instances"),
    Bind<&zu::compute::Keys::Get>("key"),
    Bind<&zu::compute::Keys::Create>("key-create"),
    Bind<&zu::compute::Keys::Delete>("key-delete"),
    Bind<&zu::compute::Keys::Set>("key-update"),
    Bind<&zu::compute::Keys::List>("keys"),
    Bind<&zu::geography::Regions::Get>("region"),
    Bind<&zu::geography::Regions::List>("regions"),
    Bind<&zu::network::Subnets::Get>("subnet"),
    Bind<&zu::network::Subnets::Create>("subnet-create"),
    Bind<&zu::network::Subnets::Delete>("subnet-delete"),
    Bind<&zu::network::Subnets::Set>("subnet-update"),
    Bind<&zu::network::Subnets::List>("subnets"),
    Bind<&zu::network::Vpcs::Get>("vpc"),
    Bind<&zu::network::Vpcs::Create>("vpc-create"),
    Bind<&zu::network::Vpcs::Delete>("vpc-delete"),
    Bind<&zu::network::Vpcs::Set>("vpc-update"),
    Bind<&zu::network::Vpcs::List>("vpcs"),
    Bind<&zu::geography::Zones::Get>("zone"),
    Bind<&zu::geography::Zones::List>("zones"),
};

// The checks run before the handler is made, so that no request leaves before they pass.
platform::cli::Action Guarded(const Binding& binding, PluginContext& context, UI& ui) {
  // The binding is copied, so the action does not depend on the table it came from. The context
  // and UI are captured by reference and read when the command runs, so the checks see the login
  // and region of that moment, not those at the time the application was built.
  return [binding, &context, &ui](const platform::cli::Context& c) -> platform::Result<void> {
    // PreChecktRequirement has already reported the failure through the UI, so its result is
    // passed on unchanged and no second message is printed.
    if (platform::Result<void> checked = PreChecktRequirement(context, ui); !checked) {
      return checked;
    }
    // The handler object is constructed inside run, so its API client too is made only after the
    // region has passed the checks.
    return binding.run(ui, context, c);
  };
}

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const Binding> ActionTable() { return kActionTable; }

// The order decides which message is shown when several conditions fail: a user who is logged out
// and has no region is told to log in first.
platform::Result<void> PreChecktRequirement(const PluginContext& context, UI& ui) {
  if (!context.IsLoggedIn()) {
    return utils::FailWithError(
        i18n::T("Not logged in. Use '{{.Command}}' to log in.",
                {{"Command", sdk::cirrane::terminal::CommandColor(context.CLIName() + " login")}}),
        ui);
  }
  // The comparison is exact and case-sensitive, so an empty cloud type is refused as well.
  if (context.CloudType() != "public") {
    return utils::FailWithError(i18n::T("The operation is only supported in Orvane public cloud."),
                                ui);
  }
  const std::string region = context.CurrentRegion().Name;
  // An empty name gets its own message here, before the endpoint lookup, whose error would
  // otherwise be the one shown.
  if (region.empty()) return utils::FailWithError(i18n::T("No region targeted."), ui);
  // A region that cannot stand in the API's host name is refused before anything is sent.
  if (platform::Result<std::string> host = utils::LocateZUEndpoint(context); !host) {
    // Only the message of the lookup's error is kept; FailWithError makes the error that is
    // returned.
    return utils::FailWithError(host.error().message, ui);
  }
  return {};
}

platform::cli::App GetCliApp(PluginContext& context, UI& ui) {
  return GetCliApp(context, ui, ActionTable());
}

// Context and UI must live as long as the returned application. The table is needed only during
// this call, because each guarded action holds its own copy of its row.
platform::cli::App GetCliApp(PluginContext& context, UI& ui, std::span<const Binding> table) {
  platform::cli::App app;
  app.name = kAppName;
  std::map<std::string, platform::cli::Action, std::less<>> actions;
  for (const Binding& binding : table) {
    // emplace does not overwrite: if two rows had the same name, the first would be kept and the
    // second silently dropped.
    actions.emplace(binding.name, Guarded(binding, context, ui));
  }
  app.commands = createActionCommands(metadata::Commands(), actions);
  return app;
}

// The output keeps the catalogue's order and size. Each entry is copied field by field, so a field
// added to Command does not reach the application until it is copied here too.
std::vector<platform::cli::Command> createActionCommands(
    const std::vector<platform::cli::Command>& catalogue,
    const std::map<std::string, platform::cli::Action, std::less<>>& actions) {
  std::vector<platform::cli::Command> out;
  out.reserve(catalogue.size());
  for (const platform::cli::Command& entry : catalogue) {
    platform::cli::Command& c = out.emplace_back();
    c.name = entry.name;
    c.usage = entry.usage;
    c.description = entry.description;
    c.category = entry.category;
    c.flags = entry.flags;
    // An entry with no matching row is still listed, but its action keeps its default value. The
    // action is copied from the map, so the map may be destroyed afterwards.
    if (auto it = actions.find(entry.name); it != actions.end()) c.action = it->second;
  }
  return out;
}

}  // namespace plugin::commands
