#include <windows.h>

#include <string>

#include "platform/terminal/console_windows.h"
#include "platform/terminal/terminal.h"

namespace platform::terminal {
namespace {

// What the interrupt handler restores; written before the handler is installed.
HANDLE g_hidden_console = INVALID_HANDLE_VALUE;
DWORD g_saved_mode = 0;

[[noreturn]] void RestoreAndExit() {
  ::SetConsoleMode(g_hidden_console, g_saved_mode);
  ::ExitProcess(2);
}

// Windows calls it on a thread of its own for Ctrl-C, Ctrl-Break and the console's closing.
BOOL WINAPI OnInterrupt(DWORD) { RestoreAndExit(); }

}  // namespace

bool IsTerminal(int fd) { return IsConsole(HandleOf(fd)); }

Result<std::string> ReadHiddenLine(int fd) {
  const HANDLE console = HandleOf(fd);
  DWORD saved = 0;
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &saved)) {
    return SystemError(::GetLastError());
  }
  g_hidden_console = console;
  g_saved_mode = saved;
  ::SetConsoleCtrlHandler(OnInterrupt, TRUE);

  Result<std::string> result = std::string();
  const DWORD hidden =
      (saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
  if (!::SetConsoleMode(console, hidden)) {
    result = SystemError(::GetLastError());
  } else {
    result = ReadConsoleLine(console);
    // Ctrl-C ends the read with nothing, while the handler ends the process.
    if (result && result->empty()) RestoreAndExit();
    if (result) result->pop_back();
    ::SetConsoleMode(console, saved);
  }
  ::SetConsoleCtrlHandler(OnInterrupt, FALSE);
  return result;
}

}  // namespace platform::terminal
