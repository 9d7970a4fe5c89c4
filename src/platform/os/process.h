// The process's own edges: how it starts on its standard descriptors and how it stops in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that a file opened later
// cannot take that number and receive what the program writes to a standard stream.
void EnsureStandardDescriptors();

// The program's arguments as UTF-8, the program's name first: main's own on POSIX systems; on
// Windows, whose narrow arguments are in the code page, read again from the UTF-16 command line.
std::vector<std::string> Arguments(int argc, char** argv);

// Writes `message` and a line break to standard error in one write and ends the process at once
// with exit code 2: the orderly stop of a set-up or a configuration that cannot go on. Nothing
// else of the process is buffered at the points where it stops, and locks may still be held.
[[noreturn]] void Stop(std::string_view message);

}  // namespace platform::os
