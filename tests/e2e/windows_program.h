// Whether the plug-in under test is a Windows program, which the launcher runs under Wine, and
// this machine's paths as such a program names them.
#pragma once

#include "support/run.h"

namespace e2e {

inline bool WindowsProgram() { return support::PluginBinary().ends_with(".exe"); }

using support::WinePath;

}  // namespace e2e
