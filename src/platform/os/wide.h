// Text is UTF-8 inside the program and UTF-16 at Windows' calls; these convert at the call.
// Windows only.
#pragma once

#include <string>
#include <string_view>

namespace platform::os {

// `utf8` as UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::wstring Widen(std::string_view utf8);

// `utf16` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// The path `utf8` for a call of a file: made whole against the working folder, "." and ".."
// taken out and '/' read as '\', and given the prefix "\\?\" that lifts the limit of 260
// characters (devices such as "\\.\NUL" stay as they are).
std::wstring WidePath(std::string_view utf8);

}  // namespace platform::os
