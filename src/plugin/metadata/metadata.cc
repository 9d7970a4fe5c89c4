/*
 * Prepares the command catalogue for its readers: a list sorted by name, a help template, and
 * records in the host's own types. Commands, HelpTemplate and Namespaces build their value on the
 * first call and keep it, so a SetT that comes later does not change their language.
 * GetPluginCommands passes the cached list on, and the flags of each command go through
 * convertToPluginFlags.
 */
#include "plugin/metadata/metadata.h"

#include <algorithm>

#include "plugin/i18n/i18n.h"
#include "plugin/metadata/zu/commands.h"

namespace plugin::metadata {
namespace {

bool commandSorter(const platform::cli::Command& a, const platform::cli::Command& b) {
  // std::string compares its bytes as unsigned char.
  return a.name < b.name;
}

}  // namespace

std::vector<platform::cli::Command> getZUCommands() {
  std::vector<platform::cli::Command> commands = zu::ZUCommands();
  std::sort(commands.begin(), commands.end(), commandSorter);
  return commands;
}

const std::vector<platform::cli::Command>& Commands() {
  static const std::vector<platform::cli::Command> commands = getZUCommands();
  return commands;
}

const std::string& HelpTemplate() {
  using i18n::T;
  // T translates the headings alone; the parts in double braces remain for the template's
  // renderer. A command "key-create" with the alias "keyc" starts its line as "key-create, keyc -
  // ".
  static const std::string help = T("NAME:") + "\n" +
                                  "{{.Name}}{{with .Aliases}}{{range .}}, {{.}}{{end}}{{end}} - "
                                  "{{.Description}}\n" +
                                  "\n" + T("USAGE:") + "\n" + "{{.Usage}}\n" +
                                  "{{with .VisibleFlags}}\n" + T("OPTIONS:") + "\n" +
                                  "{{range .}}   {{.}}\n" + "{{end}}{{end}}\n";
  return help;
}

const std::vector<sdk::plugin::Namespace>& Namespaces() {
  static const std::vector<sdk::plugin::Namespace> namespaces{{
      .ParentName = "",
      .Name = std::string(zu::kCategory),
      .Aliases = std::nullopt,
      .Description = i18n::T("Manage Nimbrel next generation Velmora (Beta)"),
  }};
  return namespaces;
}

std::vector<sdk::plugin::Command> GetPluginCommands() {
  return getPluginCommands(Commands(), zu::kCategory);
}

std::vector<sdk::plugin::Command> getPluginCommands(
    const std::vector<platform::cli::Command>& commands, std::string_view namespace_name) {
  std::vector<sdk::plugin::Command> out;
  out.reserve(commands.size());
  for (const platform::cli::Command& c : commands) {
    out.push_back({
        .Namespace = std::string(namespace_name),
        .Name = c.name,
        .Alias = c.aliases.empty() ? std::string() : c.aliases.front(),
        .Aliases = std::nullopt,
        .Description = c.description,
        .Usage = c.usage,
        .Flags = convertToPluginFlags(c.flags),
        .Hidden = false,
    });
  }
  return out;
}

std::optional<std::vector<sdk::plugin::Flag>> convertToPluginFlags(
    const std::vector<platform::cli::Flag>& flags) {
  if (flags.empty()) return std::nullopt;
  std::vector<sdk::plugin::Flag> out;
  out.reserve(flags.size());
  for (const platform::cli::Flag& f : flags) {
    out.push_back({.Name = f.name, .Description = f.usage, .HasValue = f.TakesValue()});
  }
  return out;
}

}  // namespace plugin::metadata
