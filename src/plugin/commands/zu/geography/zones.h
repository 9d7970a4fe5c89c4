// The zone commands: the zones of a region with their status.
#pragma once

#include "client/geography/geography.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::geography {

class Zones : public utils::Handler<client::geography::Client> {
 public:
  Zones(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  platform::Result<void> List(const platform::cli::Context& c);
  platform::Result<void> Get(const platform::cli::Context& c);
};

}  // namespace plugin::commands::zu::geography
