/*
 * Runs one command line from its words to an exit code. App::Run splits off the application's own
 * flags, finds the command and hands the remaining words to RunCommand, which parses them and
 * calls the action. Help for the application or for one command goes through the app's help
 * printer, fed with a template and a data value built for it. Help and usage errors are written to
 * `out`, while failed actions, unknown words and failed help printing are reported on `err`.
 */
#include "platform/cli/app.h"

#include <algorithm>
#include <map>

#include "platform/cli/columns.h"
#include "platform/text/printf.h"

namespace platform::cli {

// The tab between names and description makes the columns that DefaultHelpPrinter aligns after
// rendering. A category heading has no tab, so it ends the run of lines that share a width, and
// the commands under each heading are aligned on their own.
const std::string_view kAppHelpTemplate =
    "NAME:\n"
    "   {{.Name}}{{with .Usage}} - {{.}}{{end}}\n"
    "\n"
    "USAGE:\n"
    "   {{.Name}} [global options] command [command options] [arguments...]\n"
    "{{with .Version}}\n"
    "VERSION:\n"
    "   {{.}}\n"
    "{{end}}\n"
    "COMMANDS:\n"
    "{{range .Categories}}{{with .Name}}  {{.}}:\n"
    "{{end}}{{range .Commands}}     {{.Names}}\t{{.Description}}\n"
    "{{end}}{{end}}\n"
    "GLOBAL OPTIONS:\n"
    "{{range .VisibleFlags}}   {{.}}\n"
    "{{end}}";

const std::string_view kCommandHelpTemplate =
    "NAME:\n"
    "   {{.Name}}{{with .Aliases}}{{range .}}, {{.}}{{end}}{{end}} - {{.Description}}\n"
    "\n"
    "USAGE:\n"
    "   {{.Usage}}\n"
    "{{with .VisibleFlags}}\n"
    "OPTIONS:\n"
    "{{range .}}   {{.}}\n"
    "{{end}}{{end}}";

namespace {

// There is one static object because RunCommand recognises the built-in command by its address; a
// copy would be taken for an ordinary command without an action.
const Command& HelpCommand() {
  static const Command command{.name = "help",
                               .aliases = {"h"},
                               .usage = "help [command]",
                               .description = "Shows a list of commands or help for one command"};
  return command;
}

std::string NoHelpTopic(std::string_view word) {
  return text::Sprintf("No help topic for '%v'", word);
}

}  // namespace

Result<void> DefaultHelpPrinter(const Sink& out, std::string_view template_text,
                                const text::Value& data) {
  Result<text::Template> parsed = text::Template::Parse(template_text);
  if (!parsed) return parsed.error();
  Result<std::string> rendered = parsed->Execute(data);
  if (!rendered) return rendered.error();
  // Alignment needs the rendered text, since widths depend on the values filled in. Nothing
  // reaches `out` when parsing or rendering fails.
  out(AlignColumns(*rendered));
  return {};
}

text::Value AppHelpData(const App& app) {
  // The uncategorised commands first, then each category in name order.
  std::map<std::string, text::Value::List> categories;
  auto add = [&](const Command& command) {
    std::string names = command.name;
    for (const std::string& alias : command.aliases) names += ", " + alias;
    // The map sorts by category name and the empty name sorts first, which puts uncategorised
    // commands at the top. The help command has no category and is added before the others, so it
    // leads that list.
    categories[command.category].emplace_back(text::Value::Map{
        {"Name", command.name},
        {"Names", names},
        {"Usage", command.usage},
        {"Description", command.description},
    });
  };
  add(HelpCommand());
  for (const Command& command : app.commands) add(command);
  text::Value::List category_list;
  for (auto& [name, commands] : categories) {
    category_list.emplace_back(text::Value::Map{{"Name", name}, {"Commands", std::move(commands)}});
  }
  return text::Value::Map{
      {"Name", app.name},
      {"Usage", app.usage},
      {"Version", app.version},
      {"Categories", std::move(category_list)},
      {"VisibleFlags", text::Value::List{text::Value(HelpFlag().HelpText()),
                                         text::Value(VersionFlag().HelpText())}},
  };
}

const Command* App::Find(std::string_view word) const {
  // The application's commands are searched before the built-in one, so a command of its own named
  // "help" or "h" takes that word over. Among commands that share a word, the first declared wins.
  for (const Command& command : commands) {
    if (command.HasName(word)) return &command;
  }
  return HelpCommand().HasName(word) ? &HelpCommand() : nullptr;
}

namespace {

// Prints `message` on `err` (when not empty) and gives `code`.
int Fail(const Sink& err, std::string_view message, int code) {
  if (!message.empty()) err(std::string(message) + "\n");
  return code;
}

int PrintHelp(const App& app, const Command* command, const Sink& out, const Sink& err) {
  Result<void> printed =
      command ? app.help_printer(out, app.command_help_template, CommandHelpData(*command))
              : app.help_printer(out, app.app_help_template, AppHelpData(app));
  return printed ? 0 : Fail(err, printed.error().message, 1);
}

// A command line that cannot be parsed is a failure, so that scripts can tell (exit code 1).
int PrintUsageError(const App& app, const Command* command, const Error& error, const Sink& out,
                    const Sink& err) {
  // The help's own exit code is dropped, because a usage error gives 1 whether or not the help
  // could be printed.
  out(error.message + "\n\n");
  PrintHelp(app, command, out, err);
  return 1;
}

int RunCommand(const App& app, const Command& command, const std::vector<std::string>& args,
               const Sink& out, const Sink& err) {
  Result<Context> context = ParseCommandLine(command, args);
  if (!context) return PrintUsageError(app, &command, context.error(), out, err);
  // Help is tested before the action, so a command line with the help flag set never runs the
  // command.
  if (context->Bool(HelpFlag().Names().front())) return PrintHelp(app, &command, out, err);
  if (&command == &HelpCommand()) {
    if (context->NArg() == 0) return PrintHelp(app, nullptr, out, err);
    const Command* topic = app.Find(context->Args().front());
    if (!topic) return Fail(err, NoHelpTopic(context->Args().front()), 3);
    return PrintHelp(app, topic, out, err);
  }
  if (!command.action) return 0;
  Result<void> result = command.action(*context);
  if (result) return 0;
  // Only an error of kind kExit brings its own code. Fail still returns that code when the message
  // is empty and nothing is printed.
  return Fail(err, result.error().message,
              result.error().kind == ErrorKind::kExit ? result.error().exit_code : 1);
}

}  // namespace

int App::Run(const std::vector<std::string>& args, const Sink& out, const Sink& err) const {
  // The words before the command word are the application's own flags.
  std::vector<std::string> app_flags;
  // Skips the program's name; with an empty `args` this is 0, the loop does not run and the
  // application's help is printed.
  std::size_t next = std::min<std::size_t>(1, args.size());
  for (; next < args.size(); ++next) {
    const std::string& word = args[next];
    // "--" ends the application's flags and is itself dropped: in "app -- list" the command word
    // is "list".
    if (word == "--") {
      ++next;
      break;
    }
    // Stopping at the first word without a dash works because both application flags are bool and
    // take no following word. A lone "-" also stops here and is looked up as a command.
    if (word.size() < 2 || word[0] != '-') break;
    app_flags.push_back(word);
  }
  // A throwaway command lets the application's flags go through the same parser as a command's;
  // ParseCommandLine adds the help flag itself. Help is tested first below, so it wins over the
  // version when both are given.
  const Command app_command{.name = name, .flags = {VersionFlag()}};
  Result<Context> context = ParseCommandLine(app_command, app_flags);
  if (!context) return PrintUsageError(*this, nullptr, context.error(), out, err);
  if (context->Bool(HelpFlag().Names().front())) return PrintHelp(*this, nullptr, out, err);
  if (context->Bool(VersionFlag().Names().front())) {
    out(text::Sprintf("%v version %v\n", name, version));
    return 0;
  }
  if (next >= args.size()) return PrintHelp(*this, nullptr, out, err);

  const Command* command = Find(args[next]);
  if (!command) return Fail(err, NoHelpTopic(args[next]), 3);
  // `next` is below args.size() here, so the range starts at the end at the latest and is then
  // empty.
  return RunCommand(
      *this, *command,
      std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end()),
      out, err);
}

}  // namespace platform::cli
