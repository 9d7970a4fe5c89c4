// Command-line flags: bool, string and int64, each with a long and optionally a one-letter name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::cli {

enum class FlagKind { kBool, kString, kInt64 };

struct Flag {
  FlagKind kind = FlagKind::kBool;
  // The names as declared, joined by ", ": "force, f" is the long name force and the name f.
  std::string name;
  std::string usage;

  // The declared names in order, trimmed.
  std::vector<std::string> Names() const;
  bool HasName(std::string_view candidate) const;
  bool TakesValue() const { return kind != FlagKind::kBool; }
  // The one-line help text: "--force, -f\tusage", " value" after each name of a flag that takes
  // one, and " (default: 0)" after an int64 flag's usage.
  std::string HelpText() const;
};

inline Flag BoolFlag(std::string name, std::string usage) {
  return Flag{FlagKind::kBool, std::move(name), std::move(usage)};
}
inline Flag StringFlag(std::string name, std::string usage) {
  return Flag{FlagKind::kString, std::move(name), std::move(usage)};
}
inline Flag Int64Flag(std::string name, std::string usage) {
  return Flag{FlagKind::kInt64, std::move(name), std::move(usage)};
}

// The framework's own flags.
const Flag& HelpFlag();     // "help, h"
const Flag& VersionFlag();  // "version, v", on the application only

}  // namespace platform::cli
