#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "platform/os/process.h"
#include "platform/os/wide.h"

namespace platform::os {

// Windows hands a process its standard streams as handles of their own, which no file opened
// later can take the place of: there is nothing to fill.
void EnsureStandardDescriptors() {}

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void Stop(std::string_view message) {
  const std::string line = std::string(message) + "\n";
  DWORD written = 0;
  (void)::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                    &written, nullptr);
  std::_Exit(2);
}

}  // namespace platform::os
