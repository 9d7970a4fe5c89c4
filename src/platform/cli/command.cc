/*
 * Parses the words after a command into a Context and answers an action's questions about it. Each
 * declared flag gets a slot that holds its value and whether it was given; the parser fills the
 * slots, and the getters find them again by any of the flag's names. Positional words are
 * collected apart, in order. A parse gives a complete Context or an error whose message is meant
 * to be shown to the user.
 */
#include "platform/cli/command.h"

#include <algorithm>
#include <optional>

#include "platform/text/number.h"

namespace platform::cli {

namespace {

constexpr std::string_view kTwoForms = "Cannot use two forms of the same flag: ";

Error IncorrectUsage() { return MakeError("Incorrect Usage."); }

}  // namespace

bool Command::HasName(std::string_view word) const {
  if (word == name) return true;
  for (const std::string& alias : aliases) {
    if (alias == word) return true;
  }
  return false;
}

const Context::Slot* Context::Find(std::string_view name) const {
  for (const Slot& slot : slots_) {
    if (slot.flag.HasName(name)) return &slot;
  }
  return nullptr;
}

// A flag of another kind reads as false, like an undeclared one; String and Int64 treat a mismatch
// the same way with "" and 0.
bool Context::Bool(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot && slot->flag.kind == FlagKind::kBool && slot->number != 0;
}

std::string Context::String(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot && slot->flag.kind == FlagKind::kString ? slot->text : std::string();
}

std::int64_t Context::Int64(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot && slot->flag.kind == FlagKind::kInt64 ? slot->number : 0;
}

bool Context::IsSet(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot && slot->set;
}

Result<Context> ParseCommandLine(const Command& command, const std::vector<std::string>& args) {
  Context context;
  context.command_ = command;
  for (const Flag& flag : command.flags) context.slots_.push_back({flag});
  bool help_declared = false;
  // The framework's help flag is added only when the command has declared neither "help" nor "h";
  // otherwise the command's own flag answers to that name.
  for (const std::string& name : HelpFlag().Names()) help_declared |= context.Find(name) != nullptr;
  if (!help_declared) context.slots_.push_back({HelpFlag()});

  // The distinct names under which each flag was given, in the order of first use.
  std::vector<std::vector<std::string>> used(context.slots_.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      context.args_.insert(context.args_.end(), args.begin() + i + 1, args.end());
      break;
    }
    // A lone "-" is a positional word.
    if (word.size() < 2 || word[0] != '-') {
      context.args_.push_back(word);
      continue;
    }
    // One dash and two mean the same, and letters are not bundled: "-ab" is the flag named "ab".
    // Three dashes leave a name that starts with "-" and are refused.
    std::string_view name = std::string_view(word).substr(word[1] == '-' ? 2 : 1);
    if (name.empty() || name[0] == '-' || name[0] == '=') return IncorrectUsage();
    std::optional<std::string> value;
    if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
      value = std::string(name.substr(eq + 1));
      name = name.substr(0, eq);
    }
    const Context::Slot* found = context.Find(name);
    if (!found) return IncorrectUsage();
    // Find gives a const slot, so its index is used to reach the writable one.
    Context::Slot& slot = context.slots_[static_cast<std::size_t>(found - context.slots_.data())];
    if (slot.flag.kind == FlagKind::kBool) {
      const std::optional<bool> flag = value ? text::ParseBool(*value) : std::optional<bool>(true);
      if (!flag) return IncorrectUsage();
      // "--force=false" stores 0 but still counts as given: Bool is false and IsSet is true.
      slot.number = *flag ? 1 : 0;
    } else {
      if (!value) {
        if (i + 1 >= args.size()) return IncorrectUsage();
        // The next word is taken whatever it looks like, so "-5" or even "--" can be a value.
        // Advancing i keeps it from being read again as a flag.
        value = args[++i];
      }
      if (slot.flag.kind == FlagKind::kInt64) {
        const std::optional<std::int64_t> number = text::ParseNumber<std::int64_t>(*value);
        if (!number) return IncorrectUsage();
        slot.number = *number;
      }
      slot.text = *value;
    }
    slot.set = true;
    auto& names = used[static_cast<std::size_t>(&slot - context.slots_.data())];
    // Repeating one name is allowed and the last value stays; only distinct names are recorded for
    // the check below.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  }

  // This runs after all words are read, so a malformed word anywhere is reported first. Names are
  // listed as declared, not as typed: "-f --force" for "force, f" ends the message with "force f".
  for (std::size_t s = 0; s < context.slots_.size(); ++s) {
    if (used[s].size() < 2) continue;
    std::string message(kTwoForms);
    bool first = true;
    for (const std::string& name : context.slots_[s].flag.Names()) {
      if (std::find(used[s].begin(), used[s].end(), name) == used[s].end()) continue;
      message += (first ? "" : " ") + name;
      first = false;
    }
    return MakeError(std::move(message));
  }
  return context;
}

text::Value CommandHelpData(const Command& command) {
  text::Value::List aliases(command.aliases.begin(), command.aliases.end());
  text::Value::List flags;
  for (const Flag& flag : command.flags) flags.emplace_back(flag.HelpText());
  return text::Value::Map{
      {"Name", command.name},         {"Aliases", std::move(aliases)},
      {"Usage", command.usage},       {"Description", command.description},
      {"Category", command.category}, {"VisibleFlags", std::move(flags)},
  };
}

}  // namespace platform::cli
