#include "plugin/commands/commands.h"

#include <utility>

#include "platform/result.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/metadata.h"

namespace plugin::commands {
namespace {

// Until each name is bound to its handler, reaching an action must not look like success.
platform::cli::Action NotAvailable(std::string name) {
  return [name = std::move(name)](const platform::cli::Context&) -> platform::Result<void> {
    return platform::ExitError(
        i18n::T("The command '{{.Command}}' is not available yet.", {{"Command", name}}), 1);
  };
}

}  // namespace

platform::cli::App GetCliApp(sdk::plugin::PluginContext&, sdk::cirrane::terminal::UI&) {
  platform::cli::App app;
  app.name = kAppName;
  std::map<std::string, platform::cli::Action, std::less<>> actions;
  for (const platform::cli::Command& c : metadata::Commands()) {
    actions.emplace(c.name, NotAvailable(c.name));
  }
  app.commands = createActionCommands(metadata::Commands(), actions);
  return app;
}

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
    if (auto it = actions.find(entry.name); it != actions.end()) c.action = it->second;
  }
  return out;
}

}  // namespace plugin::commands
