// The VPC commands: list, show, create, rename and delete the account's virtual private clouds.
#pragma once

#include "client/network/client.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::network {

class Vpcs : public utils::Handler<client::network::NetworkClient> {
 public:
  Vpcs(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  platform::Result<void> List(const platform::cli::Context& c);
  platform::Result<void> Get(const platform::cli::Context& c);
  platform::Result<void> Create(const platform::cli::Context& c);
  platform::Result<void> Set(const platform::cli::Context& c);
  platform::Result<void> Delete(const platform::cli::Context& c);
};

}  // namespace plugin::commands::zu::network
