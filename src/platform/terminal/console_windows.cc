/*
 * Turns descriptors into console handles, gathers one typed line from as many reads as it takes,
 * and words failed calls as errors.
 */
#include "platform/terminal/console_windows.h"

#include <io.h>


#include "platform/os/path_error.h"
#include "platform/os/wide.h"
#include "platform/terminal/stream.h"

namespace platform::terminal {

HANDLE HandleOf(int fd) {
  if (fd < 0) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

Result<std::string> ReadConsoleLine(HANDLE console) {
  std::wstring line;
  for (;;) {
    wchar_t buffer[256];
    DWORD n = 0;
    if (!::ReadConsoleW(console, buffer, static_cast<DWORD>(std::size(buffer)), &n, nullptr)) {
      return SystemError(::GetLastError());
    }
    // Returns before back() and front() can meet an empty line; pieces gathered by earlier turns
    // are dropped too.
    if (n == 0) return std::string();
    line.append(buffer, n);
    if (line.back() == L'\n') break;
  }
  if (line.front() == L'\x1a') return EofError();
  // "ab\r\n" has size 4, so index 2 is erased, leaving "ab\n".
  if (line.size() >= 2 && line[line.size() - 2] == L'\r') line.erase(line.size() - 2, 1);
  return os::Narrow(line);
}

Error SystemError(DWORD code) { return MakeError(os::ErrorReason(os::ErrnoOf(code, {}))); }

}  // namespace platform::terminal
