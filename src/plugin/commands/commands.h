// The command-line application: the catalogue's commands, each bound by name to its action.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/cli/app.h"
#include "platform/cli/command.h"

namespace sdk::cirrane::terminal {
class UI;
}  // namespace sdk::cirrane::terminal

namespace sdk::plugin {
class PluginContext;
}  // namespace sdk::plugin

namespace plugin::commands {

inline constexpr char kAppName[] = "cirrane tolva";

// The application over the sorted catalogue. Building it cannot fail.
platform::cli::App GetCliApp(sdk::plugin::PluginContext& context, sdk::cirrane::terminal::UI& ui);

// One application command per catalogue entry, known by its name only, with the action stored
// under that name.
std::vector<platform::cli::Command> createActionCommands(
    const std::vector<platform::cli::Command>& catalogue,
    const std::map<std::string, platform::cli::Action, std::less<>>& actions);

}  // namespace plugin::commands
