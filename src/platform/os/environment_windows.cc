#include <windows.h>

#include "platform/os/environment.h"
#include "platform/os/wide.h"

namespace platform::os {

// Windows matches a variable's name in any letter case itself.
std::optional<std::string> GetEnv(const std::string& name) {
  const std::wstring wide_name = Widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                              static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return Narrow(value);
    }
    value.resize(n);  // n counts the terminating null when the buffer was too small
  }
}

Result<void> SetEnv(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_value = value ? Widen(*value) : std::wstring();
  if (!::SetEnvironmentVariableW(Widen(name).c_str(), value ? wide_value.c_str() : nullptr) &&
      (value || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND)) {
    return MakeError("setenv " + name + ": error " + std::to_string(::GetLastError()));
  }
  return {};
}

}  // namespace platform::os
