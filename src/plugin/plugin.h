// The plug-in object that the host runtime drives: its metadata and the run of one command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin.h"

namespace plugin {

class TolvaCliPlugin : public sdk::plugin::Plugin {
 public:
  // Without a UI, Run makes the standard one: a caller may place another beforehand, which it
  // keeps and which must outlive the plug-in. All output of a run goes through the UI's writers.
  explicit TolvaCliPlugin(sdk::cirrane::terminal::UI* ui = nullptr) : ui_(ui) {}

  // Built anew on each call; reads neither the context nor the environment.
  sdk::plugin::PluginMetadata GetMetadata() override;
  // Runs the one command on `args` (the command word first) and returns the exit code.
  int Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) override;

 private:
  sdk::cirrane::terminal::UI* ui_;
  std::unique_ptr<sdk::cirrane::terminal::UI> std_ui_;  // when Run had to make the UI
};

// The namespace's words, split at every single blank, followed by `args`: the framework takes the
// first word for the program's name.
std::vector<std::string> RunArguments(const std::string& command_namespace,
                                      const std::vector<std::string>& args);

}  // namespace plugin
