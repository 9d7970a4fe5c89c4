// Failures of system calls on a path, in the form users read them.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::os {

// "OP PATH: reason", the system's reason for `err` with a lower-case first letter:
// "open /a/b: permission denied".
Error PathError(std::string_view op, std::string_view path, int err,
                ErrorKind kind = ErrorKind::kGeneric);

}  // namespace platform::os
