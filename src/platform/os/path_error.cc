/*
 * Turns a failed call's operation, path and errno value into an Error: a kind that callers can act
 * on and a message for users. The reason's words come from ErrorReason, which each platform
 * defines for itself.
 */
#include "platform/os/path_error.h"

#include <cerrno>

namespace platform::os {

ErrorKind KindOf(int err) {
  switch (err) {
    case ENOENT:
      return ErrorKind::kNotFound;
    case EACCES:
    case EPERM:
      return ErrorKind::kPermission;
    case EISDIR:
    case ELOOP:
      return ErrorKind::kNotRegular;
    default:
      return ErrorKind::kGeneric;
  }
}

Error PathError(std::string_view op, std::string_view path, int err) {
  return PathError(op, path, err, KindOf(err));
}

Error PathError(std::string_view op, std::string_view path, int err, ErrorKind kind) {
  std::string message(op);
  message += ' ';
  message += path;
  message += ": ";
  message += ErrorReason(err);
  return MakeError(std::move(message), kind);
}

}  // namespace platform::os
