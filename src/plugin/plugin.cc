/*
 * Turns one call from the host into one run of a command-line app and returns its exit code. Run
 * settles the UI, sets the trace logger, builds the app on that UI, adjusts its help and version,
 * and then hands it the words of the command. The order matters: the app needs the UI, and its
 * help printer can be wrapped only once the app exists. What the app prints leaves through the
 * UI's two writers.
 */
#include "plugin/plugin.h"

#include <string_view>
#include <utility>

#include "platform/cli/app.h"
#include "platform/terminal/stream.h"
#include "platform/text/split.h"
#include "plugin/commands/commands.h"
#include "plugin/metadata/metadata.h"
#include "plugin/metadata/zu/commands.h"
#include "plugin/version.h"
#include "sdk/cirrane/trace/trace.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin {
namespace {

// Every help text passes through here: the usage lines name the host's CLI only when printed.
void initCustomizedHelp(platform::cli::App& app, const sdk::plugin::PluginContext& context) {
  app.command_help_template = metadata::HelpTemplate();
  app.help_printer = [previous = std::move(app.help_printer), cli_name = context.CLIName()](
                         const platform::cli::Sink& out, std::string_view template_text,
                         const platform::text::Value& data) -> platform::Result<void> {
    // The text is gathered whole before the replacement, since a placeholder split over two writes
    // of the previous printer would not be found. On an error none of it reaches the sink.
    std::string rendered;
    auto result =
        previous([&](std::string_view text) { rendered.append(text); }, template_text, data);
    if (!result) return result;
    out(platform::text::ReplaceAll(std::move(rendered), metadata::zu::kCommandNamePlaceholder,
                                   cli_name));
    return {};
  };
}

// The trace variable wins; the host's setting counts only when it is empty (the context's
// setting puts them in that order).
void initTrace(const sdk::plugin::PluginContext& context) {
  sdk::cirrane::trace::SetTraceLogger(sdk::cirrane::trace::NewLogger(context.Trace()));
}

void WriteTo(platform::terminal::Writer& writer, std::string_view text) {
  (void)writer.Write(text);  // nothing is left to tell when a standard stream is gone
}

}  // namespace

sdk::plugin::PluginMetadata TolvaCliPlugin::GetMetadata() {
  return {
      .Name = kPluginName,
      .Aliases = std::nullopt,
      .Version = {0, 1, 0},
      .MinCliVersion = {0, 13, 1},
      .Namespaces = metadata::Namespaces(),
      .Commands = metadata::GetPluginCommands(),
      .SDKVersion = {},
  };
}

int TolvaCliPlugin::Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) {
  // A UI made here is kept, so a later Run on the same object uses it again.
  if (!ui_) {
    std_ui_ = sdk::cirrane::terminal::NewStdUI();
    ui_ = std_ui_.get();
  }
  initTrace(context);
  platform::cli::App app = commands::GetCliApp(context, *ui_);
  initCustomizedHelp(app, context);
  app.version = kAppVersion;
  // Both sinks hold their writer by reference, so the UI must stay alive until this call returns.
  return app.Run(
      RunArguments(context.CommandNamespace(), args),
      [&out = ui_->Writer()](std::string_view text) { WriteTo(out, text); },
      [&err = ui_->ErrWriter()](std::string_view text) { WriteTo(err, text); });
}

std::vector<std::string> RunArguments(const std::string& command_namespace,
                                      const std::vector<std::string>& args) {
  std::vector<std::string> out;
  // The namespace "a b" with the arguments {"keys", "x"} gives {"a", "b", "keys", "x"}.
  for (std::string_view word : platform::text::Split(command_namespace, ' ')) {
    out.emplace_back(word);
  }
  out.insert(out.end(), args.begin(), args.end());
  return out;
}

}  // namespace plugin
