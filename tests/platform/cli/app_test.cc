/*
 * Runs command lines through a small application with made-up commands and compares the exit code,
 * both output streams and the values the action received. Words go from App::Run through flag
 * parsing to an action, a help text or an error, and the sinks passed to Run collect what is
 * printed. The table-driven tests build a fresh ToyApp per case, so no state carries over. Other
 * tests replace the help template and printer, or call ParseCommandLine directly to read flags
 * from a Context.
 */
#include "platform/cli/app.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::cli {
namespace {

// What the `create` action saw.
struct Seen {
  std::vector<std::string> args;
  bool json = false, force = false, name_set = false;
  std::string name;
  std::int64_t size = 0;
  bool operator==(const Seen&) const = default;
};

struct Outcome {
  int code = -1;
  std::string out, err;
  std::optional<Seen> seen;
};

// The create action captures this and stores into seen, so a ToyApp must stay where it was built:
// the action of a copy would still write to the original.
class ToyApp {
 public:
  ToyApp() {
    app.name = "toy";
    app.usage = "a toy";
    app.version = "1.2.3";
    app.commands = {
        Command{
            .name = "create",
            .aliases = {"c"},
            .usage = "create NAME [--json]",
            .description = "Create a thing",
            .category = "things",
            .flags = {BoolFlag("json", "Format output in JSON"), BoolFlag("force, f", "Force it"),
                      StringFlag("name", "New name"), Int64Flag("size", "Size")},
            .action = [this](const Context& c) -> Result<void> {
              // Filled in the order of Seen's members. The force flag is read as f, its second
              // name, and still has to be found.
              seen = Seen{c.Args(),        c.Bool("json"),   c.Bool("f"),
                          c.IsSet("name"), c.String("name"), c.Int64("size")};
              return {};
            }},
        Command{.name = "fail",
                .description = "Fails",
                .action = [](const Context&) -> Result<void> { return ExitError("bad", 2); }},
        Command{.name = "plain",
                .description = "Fails plainly",
                .action = [](const Context&) -> Result<void> { return MakeError("boom"); }},
        Command{.name = "quiet",
                .description = "Fails quietly",
                .action = [](const Context&) -> Result<void> { return ExitError("", 4); }},
    };
  }

  // Puts a program name in front, as App::Run expects the full argument list. Help still says toy,
  // because that name comes from app.name.
  Outcome Run(std::vector<std::string> words) {
    words.insert(words.begin(), "prog");
    Outcome o;
    // Cleared so that seen tells about this run only; it stays empty unless create ran.
    seen.reset();
    o.code = app.Run(
        words, [&](std::string_view s) { o.out += s; }, [&](std::string_view s) { o.err += s; });
    o.seen = seen;
    return o;
  }

  App app;
  std::optional<Seen> seen;
};

// The flag column is as wide as its longest entry, --name value, plus two spaces. The integer flag
// shows its default of 0, while the text flag with an empty default shows none.
const std::string kCreateHelp =
    "NAME:\n"
    "   create, c - Create a thing\n"
    "\n"
    "USAGE:\n"
    "   create NAME [--json]\n"
    "\n"
    "OPTIONS:\n"
    "   --json        Format output in JSON\n"
    "   --force, -f   Force it\n"
    "   --name value  New name\n"
    "   --size value  Size (default: 0)\n";

// Commands without a category come first, with the built-in help among them, and each group has
// its own column width: 9 for "help, h" with its two spaces, 11 for "create, c" under things.
const std::string kAppHelp =
    "NAME:\n"
    "   toy - a toy\n"
    "\n"
    "USAGE:\n"
    "   toy [global options] command [command options] [arguments...]\n"
    "\n"
    "VERSION:\n"
    "   1.2.3\n"
    "\n"
    "COMMANDS:\n"
    "     help, h  Shows a list of commands or help for one command\n"
    "     fail     Fails\n"
    "     plain    Fails plainly\n"
    "     quiet    Fails quietly\n"
    "  things:\n"
    "     create, c  Create a thing\n"
    "\n"
    "GLOBAL OPTIONS:\n"
    "   --help, -h     show help\n"
    "   --version, -v  print the version\n";

Seen Saw(std::vector<std::string> args) { return Seen{std::move(args)}; }
// Changes its own copy of the expected record. The lambdas passed here capture nothing, which is
// what lets them become plain function pointers.
Seen With(Seen s, void (*change)(Seen&)) {
  change(s);
  return s;
}

// Every line here must parse, run create and print nothing.
TEST(App, ParsesCommandLines) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    Seen want;
  };
  // In --name=a=b only the first = separates, so the value is a=b. A value flag takes the next
  // word whatever it looks like, which makes --json the name in --name --json, while a bool flag
  // takes a value only after =. Words after -- are no longer read as flags, and the -- itself is
  // not passed on.
  const Case cases[] = {
      {"positionals only", {"create", "A", "B"}, Saw({"A", "B"})},
      {"alias", {"c", "A"}, Saw({"A"})},
      {"bool among positionals takes no word",
       {"create", "A", "--json", "B", "C"},
       With(Saw({"A", "B", "C"}), [](Seen& s) { s.json = true; })},
      {"one dash for long names, two for short",
       {"create", "-json", "--f"},
       With(Saw({}), [](Seen& s) { s.json = s.force = true; })},
      {"value in the next word",
       {"create", "A", "-name", "x", "B"},
       With(Saw({"A", "B"}), [](Seen& s) { s.name = "x", s.name_set = true; })},
      {"value after =",
       {"create", "--name=a=b", "--size=-12"},
       With(Saw({}), [](Seen& s) { s.name = "a=b", s.name_set = true, s.size = -12; })},
      {"empty value is set",
       {"create", "--name=", "A"},
       With(Saw({"A"}), [](Seen& s) { s.name_set = true; })},
      {"a dashed next word is the value",
       {"create", "--name", "--json"},
       With(Saw({}), [](Seen& s) { s.name = "--json", s.name_set = true; })},
      {"-- ends the flags", {"create", "A", "--", "--json", "-f"}, Saw({"A", "--json", "-f"})},
      {"a lone dash is positional", {"create", "-", "x"}, Saw({"-", "x"})},
      {"help flag after -- is positional", {"create", "--", "-h"}, Saw({"-h"})},
      {"bool values",
       {"create", "--json=false", "-f=T"},
       With(Saw({}), [](Seen& s) { s.force = true; })},
      {"signed int64", {"create", "--size", "+7"}, With(Saw({}), [](Seen& s) { s.size = 7; })},
      {"int64 bounds",
       {"create", "--size=-9223372036854775808"},
       With(Saw({}), [](Seen& s) { s.size = INT64_MIN; })},
      {"the last value wins",
       {"create", "--name", "a", "--name", "b"},
       With(Saw({}), [](Seen& s) { s.name = "b", s.name_set = true; })},
      {"the same form twice is fine",
       {"create", "-f", "-f"},
       With(Saw({}), [](Seen& s) { s.force = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToyApp toy;
    Outcome o = toy.Run(c.words);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    // ASSERT, because the next lines dereference seen and it is empty when create did not run.
    ASSERT_TRUE(o.seen);
    // Compared on its own first, since a failure then prints the words, while Seen has no printer
    // of its own.
    EXPECT_EQ(o.seen->args, c.want.args);
    EXPECT_EQ(*o.seen, c.want);
  }
}

TEST(App, PrintsHelpUsageErrorsAndExitCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int code;
    std::string out, err;
  };
  // Usage errors print the help of the command to the normal output and leave the error stream
  // empty.
  const std::string incorrect = "Incorrect Usage.\n\n" + kCreateHelp;
  // An unknown command or topic exits with 3, an ExitError with its own code and a plain error
  // with 1; an empty message prints nothing, not even a line feed. 9223372036854775808 is one
  // above the largest int64. The two-forms message lists the names in declared order, force f,
  // whichever was typed first, and a parse error later in the line takes precedence over it.
  const Case cases[] = {
      {"undeclared flag", {"create", "A", "--bogus"}, 1, incorrect, ""},
      {"malformed int64", {"create", "--size", "abc"}, 1, incorrect, ""},
      {"int64 out of range", {"create", "--size=9223372036854775808"}, 1, incorrect, ""},
      {"int64 with two signs", {"create", "--size=+-1"}, 1, incorrect, ""},
      {"missing value", {"create", "--name"}, 1, incorrect, ""},
      {"malformed bool", {"create", "--json=maybe"}, 1, incorrect, ""},
      {"three dashes", {"create", "---json"}, 1, incorrect, ""},
      {"no name", {"create", "-=x"}, 1, incorrect, ""},
      {"two forms",
       {"create", "-f", "x", "--force"},
       1,
       "Cannot use two forms of the same flag: force f\n\n" + kCreateHelp,
       ""},
      {"two forms, other order",
       {"create", "--force", "-f=false"},
       1,
       "Cannot use two forms of the same flag: force f\n\n" + kCreateHelp,
       ""},
      {"two forms of help",
       {"create", "-h", "--help"},
       1,
       "Cannot use two forms of the same flag: help h\n\n" + kCreateHelp,
       ""},
      {"parse error before two forms", {"create", "-f", "--force", "--bogus"}, 1, incorrect, ""},
      {"help flag", {"create", "--help"}, 0, kCreateHelp, ""},
      {"short help flag after positionals", {"create", "x", "-h"}, 0, kCreateHelp, ""},
      {"help command", {"help", "create"}, 0, kCreateHelp, ""},
      {"help command by aliases", {"h", "c", "ignored"}, 0, kCreateHelp, ""},
      {"help command alone", {"help"}, 0, kAppHelp, ""},
      {"help of an unknown topic", {"help", "nope"}, 3, "", "No help topic for 'nope'\n"},
      {"no command word", {}, 0, kAppHelp, ""},
      {"application help flag", {"--help"}, 0, kAppHelp, ""},
      {"application help flag before a command", {"-h", "create"}, 0, kAppHelp, ""},
      {"version flag", {"-v"}, 0, "toy version 1.2.3\n", ""},
      {"long version flag", {"--version", "create"}, 0, "toy version 1.2.3\n", ""},
      {"undeclared application flag", {"--bogus"}, 1, "Incorrect Usage.\n\n" + kAppHelp, ""},
      {"unknown command", {"nope", "--json"}, 3, "", "No help topic for 'nope'\n"},
      {"percent in an unknown command", {"%s%d"}, 3, "", "No help topic for '%s%d'\n"},
      {"exit error", {"fail"}, 2, "", "bad\n"},
      {"plain error", {"plain"}, 1, "", "boom\n"},
      {"exit error without message", {"quiet"}, 4, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToyApp toy;
    Outcome o = toy.Run(c.words);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    // The create action runs only when the line was parsed and no help was asked for.
    EXPECT_FALSE(o.seen);
  }
}

// The help of one command as the plug-in prints it, through a printer that wraps the default one.
TEST(App, ReplaceableHelpPrinterServesEveryHelp) {
  const std::string help_template =
      "NAME:\n"
      "{{.Name}}{{with .Aliases}}{{range .}}, {{.}}{{end}}{{end}} - {{.Description}}\n"
      "\n"
      "USAGE:\n"
      "{{.Usage}}\n"
      "{{with .VisibleFlags}}\n"
      "OPTIONS:\n"
      "{{range .}}   {{.}}\n"
      "{{end}}{{end}}\n";
  // An edit that changes the template's length stops the test here.
  ASSERT_EQ(help_template.size(), 170u);
  App app;
  app.name = "cirrane tolva";
  app.commands = {
      Command{.name = "images",
              .usage = "${COMMAND_NAME} vx-ng images [--json]",
              .description = "List all images in the region",
              .category = "vx-ng",
              .flags = {BoolFlag("json", "Format output in JSON")}},
      Command{.name = "instance-update",
              .usage = "${COMMAND_NAME} vx-ng instance-update INSTANCE_ID [--name NEW_NAME]",
              .description = "100% of %s",
              .category = "vx-ng",
              .flags = {StringFlag("name", "New name of the server instance"),
                        Int64Flag("bandwidth", "The total bandwidth"),
                        BoolFlag("json", "Format output in JSON")}},
  };
  app.command_help_template = help_template;
  std::vector<std::string> templates;
  // The default printer is copied into previous before the member is overwritten. Captured by
  // reference, it would be this very lambda, which would then call itself without end.
  app.help_printer = [&templates, previous = app.help_printer](const Sink& out, std::string_view t,
                                                               const text::Value& data) {
    templates.emplace_back(t);
    std::string buffer;
    // Renders into a buffer first: an error is returned before anything reaches out, and the
    // placeholder is found even if the printer writes it in several pieces.
    if (auto r = previous([&](std::string_view s) { buffer += s; }, t, data); !r) return r;
    // 15 is the length of ${COMMAND_NAME}. The search starts from the front each time and ends
    // because the replacement does not contain the placeholder.
    for (std::size_t at; (at = buffer.find("${COMMAND_NAME}")) != std::string::npos;) {
      buffer.replace(at, 15, "nimbrel");
    }
    out(buffer);
    return Result<void>();
  };
  // The error stream is thrown away; these runs are judged by exit code and output.
  auto run = [&](std::vector<std::string> words) {
    words.insert(words.begin(), "vx-ng");
    std::string out;
    const int code = app.Run(
        words, [&](std::string_view s) { out += s; }, [](std::string_view) {});
    return std::pair{code, out};
  };
  const std::string images_help =
      "NAME:\n"
      "images - List all images in the region\n"
      "\n"
      "USAGE:\n"
      "nimbrel vx-ng images [--json]\n"
      "\n"
      "OPTIONS:\n"
      "   --json  Format output in JSON\n"
      "\n";
  EXPECT_EQ(run({"images", "--help"}), std::pair(0, images_help));
  EXPECT_EQ(run({"help", "images"}), std::pair(0, images_help));
  EXPECT_EQ(run({"images", "--bogus"}), std::pair(1, "Incorrect Usage.\n\n" + images_help));
  // The per cent signs must come out as written, which shows that the description does not serve
  // as a format string.
  EXPECT_EQ(run({"instance-update", "-h"}),
            std::pair(0, std::string("NAME:\n"
                                     "instance-update - 100% of %s\n"
                                     "\n"
                                     "USAGE:\n"
                                     "nimbrel vx-ng instance-update INSTANCE_ID [--name NEW_NAME]\n"
                                     "\n"
                                     "OPTIONS:\n"
                                     "   --name value       New name of the server instance\n"
                                     "   --bandwidth value  The total bandwidth (default: 0)\n"
                                     "   --json             Format output in JSON\n"
                                     "\n")));
  // One entry per run so far: the help flags, the help command and the usage error all go through
  // the replaced printer with the command template.
  EXPECT_EQ(templates, std::vector<std::string>(4, help_template));

  templates.clear();
  // Application help uses the same printer but its own template.
  auto [code, out] = run({});
  EXPECT_EQ(code, 0);
  // Names are padded to the width of instance-update, 15 characters, plus two spaces, so images is
  // followed by 11.
  EXPECT_NE(out.find("     images           List all images in the region\n"), std::string::npos)
      << out;
  EXPECT_EQ(templates, std::vector<std::string>{std::string(kAppHelpTemplate)});
}

TEST(App, ProgramNameAloneOrAbsent) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
    SCOPED_TRACE(args.empty() ? "no words" : "an empty program name");
    ToyApp toy;
    std::string out;
    // Calls App::Run directly, as ToyApp::Run would put a program name in front of the words.
    EXPECT_EQ(toy.app.Run(
                  args, [&](std::string_view s) { out += s; }, [](std::string_view) {}),
              0);
    EXPECT_EQ(out, kAppHelp);
  }
}

TEST(Context, ReadsFlagsByAnyNameAndDefaultsTheRest) {
  const Command command{
      .name = "x",
      .flags = {BoolFlag("force, f", ""), StringFlag("name, n", ""), Int64Flag("size", "")}};
  // Takes only the words that follow the command's name.
  Result<Context> c = ParseCommandLine(command, {"-n", "vm", "ID", "--size=3", "-f"});
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_TRUE(c->Bool("force"));
  EXPECT_TRUE(c->Bool("f"));
  EXPECT_EQ(c->String("name"), "vm");
  EXPECT_EQ(c->String("n"), "vm");
  EXPECT_EQ(c->Int64("size"), 3);
  EXPECT_EQ(c->Args(), std::vector<std::string>{"ID"});
  EXPECT_EQ(c->NArg(), 1u);
  EXPECT_EQ(c->command().name, "x");
  // Undeclared names and reads of another kind give the empty value.
  EXPECT_FALSE(c->Bool("json"));
  EXPECT_EQ(c->String("zone"), "");
  EXPECT_EQ(c->Int64("bandwidth"), 0);
  EXPECT_FALSE(c->IsSet("zone"));
  // size holds 3 here, but read as text it gives nothing.
  EXPECT_EQ(c->String("size"), "");
  EXPECT_FALSE(c->Bool("name"));
  EXPECT_FALSE(c->IsSet("help"));
}

}  // namespace
}  // namespace platform::cli

namespace platform::cli {
namespace {

TEST(App, BrokenHelpTemplateIsAFailure) {
  ToyApp toy;
  // The template renderer does not support if. The failure turns a help request that would exit
  // with 0 into exit code 1, with the message on the error stream and no partial help on the
  // output.
  toy.app.command_help_template = "{{if .Name}}x{{end}}";
  Outcome o = toy.Run({"create", "--help"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "template: unsupported action {{if .Name}}\n");
}

}  // namespace
}  // namespace platform::cli
