// Whether the plug-in under test is a Windows program, which the launcher runs under Wine, and
// this machine's paths as such a program names them.
#pragma once

#include <filesystem>
#include <string>

#include "support/run.h"

namespace e2e {

inline bool WindowsProgram() { return support::PluginBinary().ends_with(".exe"); }

// "Z:\tmp\x" for /tmp/x: Wine's drive Z: is this machine's root.
inline std::string WinePath(const std::filesystem::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

}  // namespace e2e
