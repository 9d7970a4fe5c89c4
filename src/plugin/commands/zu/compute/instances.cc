#include "plugin/commands/zu/compute/instances.h"

namespace plugin::commands::zu::compute {

Instances::Instances(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::compute::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

}  // namespace plugin::commands::zu::compute
