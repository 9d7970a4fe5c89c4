// The subnet commands: list, show, create, update and delete the subnets of the account's VPCs.
#pragma once

#include "client/network/client.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::network {

class Subnets : public utils::Handler<client::network::NetworkClient> {
 public:
  Subnets(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  platform::Result<void> List(const platform::cli::Context& c);
  platform::Result<void> Get(const platform::cli::Context& c);
  platform::Result<void> Create(const platform::cli::Context& c);
  platform::Result<void> Set(const platform::cli::Context& c);
  platform::Result<void> Delete(const platform::cli::Context& c);
};

}  // namespace plugin::commands::zu::network
