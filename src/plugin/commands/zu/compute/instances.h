// The server instance commands. One handler kind serves them all; its methods are written in one
// file per family: instances (list, show, create, update, delete), instance_actions (start, stop,
// reboot, reset and the action commands), instance_profiles, instance_interfaces,
// instance_interface_floating_ips and instance_volume_attachments.
#pragma once

#include <string_view>

#include "client/compute/client.h"
#include "platform/cli/command.h"
#include "platform/result.h"
#include "plugin/utils/handler.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::commands::zu::compute {

class Instances : public utils::Handler<client::compute::ComputeClient> {
 public:
  Instances(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context);

  using Result = platform::Result<void>;
  using Context = platform::cli::Context;

  // instances
  Result List(const Context& c);
  Result Get(const Context& c);
  Result Create(const Context& c);
  Result Set(const Context& c);
  Result Delete(const Context& c);
  Result GetInitParms(const Context& c);  // no command reaches it

  // instance_actions
  Result Start(const Context& c);
  Result Stop(const Context& c);
  Result Reboot(const Context& c);
  Result Reset(const Context& c);  // no command reaches it
  Result ListActions(const Context& c);
  Result GetAction(const Context& c);
  Result DeleteAction(const Context& c);

  // instance_profiles
  Result ListProfiles(const Context& c);
  Result GetProfile(const Context& c);

  // instance_interfaces
  Result ListInterfaces(const Context& c);
  Result GetInterface(const Context& c);
  Result InterfaceSet(const Context& c);
  Result CreateInterface(const Context& c);  // no command reaches it
  Result DeleteInterface(const Context& c);  // no command reaches it

  // instance_interface_floating_ips
  Result ListInterfaceFloatingIP(const Context& c);
  Result GetInterfaceFloatingIP(const Context& c);
  Result AddInterfaceFloatingIP(const Context& c);
  Result RemoveInterfaceFloatingIP(const Context& c);

  // instance_volume_attachments
  Result ListVolAttachments(const Context& c);
  Result GetVolAttachment(const Context& c);
  Result VolAttachmentSet(const Context& c);
  Result CreateVolAttachment(const Context& c);  // no command reaches it
  Result DeleteVolAttachment(const Context& c);  // no command reaches it

 private:
  // The common body of the state commands: creates an action of type `action` on the instance,
  // after the question when `confirm` is set.
  Result instanceOperation(std::string_view action, const Context& c, bool confirm);
};

}  // namespace plugin::commands::zu::compute
