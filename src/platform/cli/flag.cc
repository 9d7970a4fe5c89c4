/*
 * Splits a flag's declared name list into single names and builds matching and help text on that
 * split. The two framework flags are static objects shared by all callers.
 */
#include "platform/cli/flag.h"

#include "platform/text/split.h"

namespace platform::cli {

std::vector<std::string> Flag::Names() const {
  std::vector<std::string> names;
  for (std::string_view part : text::Split(name, ',')) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // Empty parts are dropped, so "force, " gives just "force".
    if (!part.empty()) names.emplace_back(part);
  }
  return names;
}

bool Flag::HasName(std::string_view candidate) const {
  for (const std::string& n : Names()) {
    if (n == candidate) return true;
  }
  return false;
}

std::string Flag::HelpText() const {
  std::string text;
  for (const std::string& n : Names()) {
    if (!text.empty()) text += ", ";
    // The dash count follows the name's length: an int64 flag "count, n" gives "--count value, -n
    // value", then a tab and the usage, which the help printer aligns.
    text += (n.size() == 1 ? "-" : "--") + n;
    if (TakesValue()) text += " value";
  }
  text += "\t" + usage;
  if (kind == FlagKind::kInt64) text += " (default: 0)";
  return text;
}

const Flag& HelpFlag() {
  static const Flag flag = BoolFlag("help, h", "show help");
  return flag;
}

const Flag& VersionFlag() {
  static const Flag flag = BoolFlag("version, v", "print the version");
  return flag;
}

}  // namespace platform::cli
