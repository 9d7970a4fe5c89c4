// The command-line application: finds the command, parses its flags, prints help and usage errors
// and turns action errors into exit codes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/command.h"
#include "platform/cli/flag.h"
#include "platform/result.h"
#include "platform/text/template.h"

namespace platform::cli {

// Where the application writes; each call is one whole message.
using Sink = std::function<void(std::string_view)>;

// Renders `template_text` with `data` and writes the result to `out`.
using HelpPrinter = std::function<Result<void>(const Sink& out, std::string_view template_text,
                                               const text::Value& data)>;

// Renders the template, aligns its tab-separated columns (AlignColumns) and writes it in one call.
Result<void> DefaultHelpPrinter(const Sink& out, std::string_view template_text,
                                const text::Value& data);

// The framework's templates: the application's help (the command list) and one command's help.
extern const std::string_view kAppHelpTemplate;
extern const std::string_view kCommandHelpTemplate;

struct App {
  std::string name;
  std::string usage;  // one line under the name in the application's help
  std::string version;
  std::vector<Command> commands;
  std::string app_help_template{kAppHelpTemplate};
  std::string command_help_template{kCommandHelpTemplate};
  HelpPrinter help_printer = DefaultHelpPrinter;

  // `args`: the program's name, then the command line. Words before the command word are the
  // application's flags ("help, h" and "version, v"). Returns the exit code:
  // 0 after success, help or the version line; 1 after a command line that cannot be parsed
  // ("Incorrect Usage." or the two-forms message, an empty line and the help, on `out`) and after
  // an action error without its own code (its text on `err`); an exit error's code after its
  // message on `err`; 3 for a command word the application does not hold ("No help topic for
  // 'WORD'" on `err`).
  int Run(const std::vector<std::string>& args, const Sink& out, const Sink& err) const;

  // The command known by `word` (name or alias), the framework's "help, h" command included.
  const Command* Find(std::string_view word) const;
};

// The data the application-help template reads: Name, Usage, Version, Categories (each with Name
// and Commands, every command with Name, Names, Usage, Description) and VisibleFlags.
text::Value AppHelpData(const App& app);

}  // namespace platform::cli
