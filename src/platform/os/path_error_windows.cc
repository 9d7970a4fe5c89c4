/*
 * Brings Windows' failures into Linux's terms in two steps: ErrnoOf turns an error code into an
 * errno value, and ErrorReason turns such a value into words. Several codes share one value, so
 * the message does not tell them apart: a sharing violation reads "permission denied", as a
 * refused access does.
 */
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/os/path_error.h"
#include "platform/os/wide.h"

namespace platform::os {
namespace {

// Linux's words for what a file's call fails with; Windows' C library words some otherwise.
constexpr struct {
  int err;
  const char* reason;
} kReasons[] = {
    {ENOENT, "no such file or directory"},
    {EACCES, "permission denied"},
    {EEXIST, "file exists"},
    {ENOTDIR, "not a directory"},
    {EISDIR, "is a directory"},
    {EINVAL, "invalid argument"},
    {EMFILE, "too many open files"},
    {ENOSPC, "no space left on device"},
    {EROFS, "read-only file system"},
    {ENAMETOOLONG, "file name too long"},
    {ELOOP, "too many levels of symbolic links"},
    {EBUSY, "device or resource busy"},
    {ENOMEM, "cannot allocate memory"},
    {EIO, "input/output error"},
    {EPIPE, "broken pipe"},
};

// Whether a folder of `path` on the way to it is something else, which Windows reports as a
// path not found.
bool FolderIsAFile(const std::wstring& path) {
  // Cuts one name at a time off the end until something exists, and that decides. With
  // C:\a.txt\b\c, where a.txt is a file, C:\a.txt\b has no attributes, then C:\a.txt has them
  // without the directory bit: true. Had a.txt been a folder, the answer would be false, b being
  // just missing.
  std::wstring at = path;
  for (;;) {
    const auto separator = at.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator == 0) return false;
    at.resize(separator);
    if (at.ends_with(L':')) return false;  // a drive, which is no folder's name
    const DWORD attributes = ::GetFileAttributesW(at.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
}

}  // namespace

std::string ErrorReason(int err) {
  for (const auto& known : kReasons) {
    if (known.err == err) return known.reason;
  }
  // Values outside the table keep the C library's words, with the first letter lowered to match.
  std::string reason = std::strerror(err);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

int ErrnoOf(unsigned long code, const std::string& path) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      // The code alone does not tell a missing folder from a file in a folder's place, so the path
      // is looked at again, as it is now and not as it was when the call failed.
      return FolderIsAFile(WidePath(path)) ? ENOTDIR : ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_BUSY:
      return EBUSY;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    default:
      // A code not listed above reads "input/output error"; its number is lost here.
      return EIO;
  }
}

}  // namespace platform::os
