/*
 * Wraps text in SGR colour sequences, takes such text apart again and strips the sequences. One
 * process-wide switch governs Colorize and SplitColorized; it is set from the environment variable
 * or, failing that, from whether standard output is a terminal. Decolorize ignores the switch, so
 * text coloured elsewhere is stripped too.
 */
#include "sdk/cirrane/terminal/color.h"

#include <unistd.h>

#include "platform/regex/regex.h"
#include "platform/terminal/terminal.h"
#include "sdk/cirrane/env.h"

namespace sdk::cirrane::terminal {
namespace {

// Taken on first use, so that no other start-up code can see an undecided switch.
bool StdoutIsTerminal() {
  static const bool kTerminal = platform::terminal::IsTerminal(STDOUT_FILENO);
  return kTerminal;
}

bool& ColorSwitch() {
  static bool on = ColorsEnabled();
  return on;
}

}  // namespace

platform::terminal::Writer& Output() { return platform::terminal::StandardOutput(); }
platform::terminal::Writer& ErrOutput() { return platform::terminal::StandardError(); }

bool ColorsEnabled() {
  // The match is exact: "TRUE" or "1" counts as undecided and falls through to the terminal check.
  const std::string value = EnvColor.Get();
  if (value == "false") return false;
  if (value == "true") return true;
  return StdoutIsTerminal();
}

void InitColorSupport() { ColorSwitch() = ColorsEnabled(); }

std::string Colorize(std::string_view text, std::string_view attributes) {
  if (!ColorSwitch()) return std::string(text);
  std::string out;
  // The 7 is 2 bytes for the opening, 1 for "m" and 4 for the reset: "OK" with "32;1" takes 2 + 4
  // + 7 = 13.
  out.reserve(text.size() + attributes.size() + 7);
  out.append("\x1b[").append(attributes).append("m").append(text).append("\x1b[0m");
  return out;
}

std::optional<Colorized> SplitColorized(std::string_view text) {
  static constexpr std::string_view kStart = "\x1b[";
  static constexpr std::string_view kReset = "\x1b[0m";
  if (!ColorSwitch() || !text.starts_with(kStart) || !text.ends_with(kReset)) return std::nullopt;
  const std::size_t m = text.find('m');
  // A lone reset sequence passes the prefix and suffix tests, but has m = 3 and 3 + 4 > 4, so it
  // stops here, before the subtraction below could wrap.
  if (m + kReset.size() > text.size() || m == kStart.size()) return std::nullopt;
  const std::string_view attributes = text.substr(kStart.size(), m - kStart.size());
  // For the 13 bytes of a green "OK", m is 6 and the length is 13 - 4 - 6 - 1 = 2.
  const std::string_view inner = text.substr(m + 1, text.size() - kReset.size() - m - 1);
  if (attributes.find_first_not_of("0123456789;") != std::string_view::npos ||
      inner.find('\x1b') != std::string_view::npos) {
    return std::nullopt;
  }
  return Colorized{text.substr(0, m + 1), inner, text.substr(text.size() - kReset.size())};
}

std::string Decolorize(std::string_view text) {
  // Compiled on first use: most runs print no table.
  static const platform::regex::Regex kColorSequence(R"(\x1B\[([0-9]{1,2}(;[0-9]{1,2})?)?[m|K])",
                                                     platform::regex::Encoding::kLatin1);
  std::string out(text);
  kColorSequence.ReplaceAll(out, "");
  return out;
}

}  // namespace sdk::cirrane::terminal
