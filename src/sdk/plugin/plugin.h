// What a plug-in offers the host runtime, and the metadata records the host reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk::plugin {

class PluginContext;

// Separate from the SDK's own version record: this is the form the host reads.
struct VersionType {
  std::int64_t Major = 0;
  std::int64_t Minor = 0;
  std::int64_t Build = 0;

  // "%d.%d.%d", also for 0.0.0.
  std::string String() const;
};

// Lists left unset were never filled, and the host reads them as null rather than [].
using Names = std::optional<std::vector<std::string>>;

struct Namespace {
  std::string ParentName;
  std::string Name;
  Names Aliases;
  std::string Description;

  std::vector<std::string> NameAndAliases() const;
};

struct Flag {
  std::string Name;  // "force, f" names a long and a one-letter form
  std::string Description;
  bool HasValue = false;
  bool Hidden = false;
};

struct Command {
  std::string Namespace;
  std::string Name;
  std::string Alias;
  Names Aliases;
  std::string Description;
  std::string Usage;
  std::optional<std::vector<Flag>> Flags;
  bool Hidden = false;

  // Name, then Aliases; Alias stands in when Aliases is empty.
  std::vector<std::string> NameAndAliases() const;
};

struct PluginMetadata {
  std::string Name;
  Names Aliases;
  VersionType Version;
  VersionType MinCliVersion;
  std::optional<std::vector<Namespace>> Namespaces;
  std::optional<std::vector<Command>> Commands;
  VersionType SDKVersion;  // the runtime sets it when sending

  std::vector<std::string> NameAndAliases() const;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual PluginMetadata GetMetadata() = 0;
  // Returns the process's exit code, so that only main ends the process.
  virtual int Run(PluginContext& context, const std::vector<std::string>& args) = 0;
};

// The compact document the host reads: every field in declared order, unfilled lists as null.
std::string EncodeMetadata(const PluginMetadata& metadata);

// Runs the plug-in on the process's arguments (without the program's name) and returns the exit
// code.
int Start(Plugin& plugin, int argc, char** argv);
// Exactly one argument "SendMetadata" sends the metadata (exit code 0); anything else runs the
// command through Plugin::Run.
int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args);

}  // namespace sdk::plugin
