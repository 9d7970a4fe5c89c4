/*
 * Keeps the links of a walk in a set, so a repeated insert is what reveals a loop.
 */
#include "plugin/api/clients/page_trail.h"

#include "plugin/i18n/i18n.h"

namespace plugin::api::clients {

platform::Result<void> PageTrail::Follow(const std::string& link) {
  if (followed_.insert(link).second) return {};
  return platform::MakeError(
      i18n::T("The server gave the same page token twice; the list cannot be completed."));
}

}  // namespace plugin::api::clients
