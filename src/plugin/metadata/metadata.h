// The catalogue as its consumers read it: sorted commands, the help template, the namespace, and
// their conversion into the host's metadata records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/command.h"
#include "platform/cli/flag.h"
#include "sdk/plugin/plugin.h"

namespace plugin::metadata {

// The catalogue sorted by name, byte-wise. Built on first use, after the translate function is
// installed, and never changed afterwards.
const std::vector<platform::cli::Command>& Commands();

// The template for the help of one command.
const std::string& HelpTemplate();

// The plug-in's one namespace, "vx-ng".
const std::vector<sdk::plugin::Namespace>& Namespaces();

// One host command per catalogue entry, under "vx-ng", in the catalogue's order.
std::vector<sdk::plugin::Command> GetPluginCommands();

std::vector<sdk::plugin::Command> getPluginCommands(
    const std::vector<platform::cli::Command>& commands, std::string_view namespace_name);

// Unfilled (null) for an empty list, as the host reads a command without flags.
std::optional<std::vector<sdk::plugin::Flag>> convertToPluginFlags(
    const std::vector<platform::cli::Flag>& flags);

// A copy of the catalogue records sorted by name.
std::vector<platform::cli::Command> getZUCommands();

}  // namespace plugin::metadata
