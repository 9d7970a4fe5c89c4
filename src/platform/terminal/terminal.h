// Terminal services: console detection, display width, and hidden line input.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::terminal {

// True when `fd` is a console.
bool IsTerminal(int fd);

// Terminal columns that `text` takes: 2 for East Asian wide and full-width characters and wide
// emoji; 0 for control and format characters, combining marks and unassigned code points; 1 for
// everything else, ambiguous-width characters included. Each byte that is not part of valid
// UTF-8 counts one column, as the replacement character a terminal shows for it would.
int DisplayWidth(std::string_view text);

// `text` without Unicode white space at either end.
std::string_view TrimSpace(std::string_view text);

// Reads one line from the console `fd` without echo. The line feed is not part of the result and
// nothing is trimmed. While it reads, an interrupt restores the console's state and ends the
// process with exit code 2, so that the user's terminal is never left without echo.
Result<std::string> ReadHiddenLine(int fd);

}  // namespace platform::terminal
