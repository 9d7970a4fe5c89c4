// A command of the application and the parsed command line that its action reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/flag.h"
#include "platform/result.h"
#include "platform/text/template.h"

namespace platform::cli {

class Context;
using Action = std::function<Result<void>(const Context&)>;

struct Command {
  std::string name;
  std::vector<std::string> aliases;
  std::string usage;  // the usage line
  std::string description;
  std::string category;
  std::vector<Flag> flags;
  Action action;  // may be empty: the command then does nothing

  bool HasName(std::string_view word) const;
};

// The values of one command line. Reading a flag that the command does not declare gives "",
// false or 0; any of a flag's names reads it (Bool("f") is Bool("force")).
class Context {
 public:
  const Command& command() const { return command_; }
  bool Bool(std::string_view name) const;
  std::string String(std::string_view name) const;
  std::int64_t Int64(std::string_view name) const;
  // True when the flag stood on the command line, even with an empty value.
  bool IsSet(std::string_view name) const;
  const std::vector<std::string>& Args() const { return args_; }
  std::size_t NArg() const { return args_.size(); }

 private:
  friend Result<Context> ParseCommandLine(const Command&, const std::vector<std::string>&);
  struct Slot {
    Flag flag;
    bool set = false;
    std::string text;
    std::int64_t number = 0;
  };
  const Slot* Find(std::string_view name) const;

  Command command_;
  std::vector<Slot> slots_;  // the command's flags, then the help flag
  std::vector<std::string> args_;
};

// Parses the words after the command word. Flags may stand anywhere among the positional words
// and are taken out of them; "--" ends the flags. A flag that takes a value takes the next word
// unless written as name=value; a bool flag never takes the next word. The error's message is the
// text printed before the command's help: "Incorrect Usage." or "Cannot use two forms of the same
// flag: force f". The help flag "help, h" is always accepted.
Result<Context> ParseCommandLine(const Command& command, const std::vector<std::string>& args);

// The data the command-help template reads: Name, Aliases, Usage, Description, Category and
// VisibleFlags (the one-line texts of the declared flags, the help flag not among them).
text::Value CommandHelpData(const Command& command);

}  // namespace platform::cli
