// Failures of system calls on a path, in the form users read them.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::os {

// The kind of error that `err` (an errno value) is for callers that act on it: kNotFound,
// kPermission, kNotRegular (a folder or a loop of links where a file was wanted), else kGeneric.
ErrorKind KindOf(int err);

// The reason for `err` as Linux words it, with a lower-case first letter: "permission denied".
std::string ErrorReason(int err);

// The errno value that stands for Windows' error `code` (GetLastError) met on `path`, so that a
// failure reads as on Linux: a path whose folder is a file is ENOTDIR there too. Windows only.
int ErrnoOf(unsigned long code, const std::string& path);

// "OP PATH: reason", the system's reason for `err` with a lower-case first letter:
// "open /a/b: permission denied". Its kind is KindOf(err) unless one is given.
Error PathError(std::string_view op, std::string_view path, int err);
Error PathError(std::string_view op, std::string_view path, int err, ErrorKind kind);

}  // namespace platform::os
