// For tests only: the calls that the writers make on a Windows console, behind an interface that
// a test can play, a console that refuses the virtual-terminal mode among them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/result.h"

namespace platform::terminal::seam {

// An output console, as Windows' console calls see it.
class Console {
 public:
  virtual ~Console() = default;
  // The console's output mode (GetConsoleMode); nullopt where it cannot be read.
  virtual std::optional<std::uint32_t> Mode() = 0;
  // Sets the mode; false where the console refuses it.
  virtual bool SetMode(std::uint32_t mode) = 0;
  // The text attributes that the console writes with; nullopt where they cannot be read.
  virtual std::optional<std::uint16_t> Attributes() = 0;
  virtual bool SetAttributes(std::uint16_t attributes) = 0;
  // Shows `text` at the cursor (WriteConsoleW).
  virtual bool Write(std::wstring_view text) = 0;
};

// Writes the UTF-8 `bytes` to `console` as the writers write to a console: in its virtual-terminal
// mode, which it is in or is switched into for the write and out of after it, the bytes as they
// are; where it refuses that mode, each colour sequence becomes the console's text attributes and
// is not shown, and the write ends with the attributes it found.
Result<void> WriteToConsole(Console& console, std::string_view bytes);

}  // namespace platform::terminal::seam
