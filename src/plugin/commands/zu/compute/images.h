// The image commands: images lists the images the account can boot from, image shows one.
#pragma once

#include "client/compute/client.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::compute {

class Images : public utils::Handler<client::compute::ComputeClient> {
 public:
  Images(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  platform::Result<void> List(const platform::cli::Context& c);
  platform::Result<void> Get(const platform::cli::Context& c);
};

}  // namespace plugin::commands::zu::compute
