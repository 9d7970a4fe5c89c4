// The key commands: list, show, import, rename and delete the account's SSH public keys.
#pragma once

#include "client/compute/client.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::compute {

class Keys : public utils::Handler<client::compute::ComputeClient> {
 public:
  Keys(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  platform::Result<void> List(const platform::cli::Context& c);
  platform::Result<void> Get(const platform::cli::Context& c);
  platform::Result<void> Create(const platform::cli::Context& c);
  platform::Result<void> Set(const platform::cli::Context& c);
  platform::Result<void> Delete(const platform::cli::Context& c);
};

}  // namespace plugin::commands::zu::compute
