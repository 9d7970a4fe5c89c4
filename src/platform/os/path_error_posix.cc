/*
 * Takes the C library's words for an errno value, lowering an ASCII capital first.
 */
#include <cstring>

#include "platform/os/path_error.h"

namespace platform::os {

std::string ErrorReason(int err) {
  std::string reason = std::strerror(err);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

}  // namespace platform::os
