// What the Windows side of the terminal streams shares: the handle behind a descriptor, the
// console's reading of a line, and the error of a failed call. Windows only.
#pragma once

#include <windows.h>

#include <string>

#include "platform/result.h"

namespace platform::terminal {

// The handle of the descriptor `fd`, INVALID_HANDLE_VALUE for none.
HANDLE HandleOf(int fd);

// True when `handle` is a console.
bool IsConsole(HANDLE handle);

// One line typed on the console `console`, as UTF-8 and ending in "\n" where the console ends
// it in "\r\n". "" when the read was interrupted (Ctrl-C ends it with nothing); the end of input
// when the line starts with Ctrl-Z, as Windows' own programs take it.
Result<std::string> ReadConsoleLine(HANDLE console);

// The error `code` of a call, in the words Linux has for it.
Error SystemError(DWORD code);

}  // namespace platform::terminal
