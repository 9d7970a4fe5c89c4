#include "plugin/api/resource_groups.h"

namespace plugin::api {

// STAND-IN until the resource manager client lands: every look-up fails, so that no command can
// mistake it for a found group. The text is not translated since it goes with the stand-in.
platform::Result<ResourceGroup> GetSingleResourceGroupByName(const std::string&,
                                                             const std::string&) {
  return platform::MakeError("resource group lookup is not available yet");
}

}  // namespace plugin::api
