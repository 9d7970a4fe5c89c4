#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/os/process.h"

namespace platform::os {

// Windows hands a process its standard streams as handles of their own, which no file opened
// later can take the place of: there is nothing to fill.
void EnsureStandardDescriptors() {}

void Stop(std::string_view message) {
  const std::string line = std::string(message) + "\n";
  DWORD written = 0;
  (void)::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                    &written, nullptr);
  std::_Exit(2);
}

}  // namespace platform::os
