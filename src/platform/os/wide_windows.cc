/*
 * Converts text in two calls, one for the length and one to fill a string of that length. Text
 * that is empty or longer than INT_MAX, the most the calls' int length can hold, gives an empty
 * string.
 */
#include <windows.h>

#include <climits>

#include "platform/os/wide.h"

namespace platform::os {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), n, nullptr, nullptr);
  return narrow;
}

std::wstring WidePath(std::string_view utf8) {
  const std::wstring wide = Widen(utf8);
  // A path that has the prefix already goes back unchanged, its '/' and ".." included.
  if (wide.empty() || wide.starts_with(LR"(\\?\)")) return wide;
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return wide;
    // On success n leaves out the terminating null, so it is below the buffer's size.
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);  // n counts the terminating null when the buffer was too small
  }
  if (full.starts_with(LR"(\\.\)")) return full;
  // A network path swaps its two backslashes for the prefix: \\host\share\f becomes
  // \\?\UNC\host\share\f, while C:\f becomes \\?\C:\f below.
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

}  // namespace platform::os
