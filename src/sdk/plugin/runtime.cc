#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/stream.h"
#include "sdk/cirrane/env.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin.h"
#include "sdk/plugin/plugin_context.h"

namespace sdk::plugin {
namespace {

constexpr char kSendMetadata[] = "SendMetadata";

void SendMetadata(Plugin& plugin) {
  PluginMetadata metadata = plugin.GetMetadata();
  metadata.SDKVersion = {cirrane::Version.Major, cirrane::Version.Minor, cirrane::Version.Build};
  // The host reads the document as it stands; a failed write has nobody to be reported to.
  (void)platform::terminal::StandardOutput().Write(EncodeMetadata(metadata));
}

}  // namespace

int Start(Plugin& plugin, int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return StartWithArgs(plugin, args);
}

int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == kSendMetadata) {
    SendMetadata(plugin);
    return 0;
  }
  const std::string name = plugin.GetMetadata().Name;
  std::unique_ptr<PluginContext> context = InitPluginContext(name);
  // The SDK's own messages follow the locale configured in the host, as stored.
  const std::string locale = context->Locale();
  i18n::SetT(i18n::Tfunc({locale}));
  return plugin.Run(*context, args);
}

}  // namespace sdk::plugin
