// Reading a whole file.
#pragma once

#include <string>

#include "platform/result.h"

namespace platform::os {

// Every byte of the file at `path`, read to its end, so that a pipe or a device such as
// /dev/stdin serves as well as a regular file. A failure reads "open PATH: reason" or
// "read PATH: reason" ("read /tmp: is a directory").
Result<std::string> ReadFile(const std::string& path);

}  // namespace platform::os
