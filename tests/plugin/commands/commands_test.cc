/*
 * Checks how the catalogue of command descriptions is turned into an application that runs one
 * handler method per command. A catalogue entry is joined by name to an action, and a binding's
 * run function makes the handler from the UI and the context and then calls its method. The checks
 * on login, public cloud and region stand before the action, and one list of cases tests them both
 * directly and through the application. Dispatch runs the real commands against a fake server,
 * while the tests of binding and guarding use a recording handler. That handler's record is shared
 * by all its objects, so a test has to clear it before looking at it.
 */
#include "plugin/commands/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/metadata/metadata.h"
#include "support/fake_context.h"
#include "support/fake_ui.h"

namespace plugin::commands {
namespace {

// Descriptions and actions are matched by name, and the result keeps the catalogue's order.
TEST(ActionCommands, TakeNameUsageDescriptionCategoryAndFlagsAndTheActionOfTheirName) {
  std::vector<platform::cli::Command> catalogue(2);
  catalogue[0] = {.name = "a",
                  .aliases = {"x"},
                  .usage = "U",
                  .description = "D",
                  .category = "vx-ng",
                  .flags = {platform::cli::BoolFlag("json", "J")}};
  catalogue[1] = {.name = "b", .aliases = {"y"}};
  std::vector<std::string> ran;
  // `std::less<>` allows lookups with a string view, without building a string for the key.
  std::map<std::string, platform::cli::Action, std::less<>> actions;
  for (const char* name : {"a", "b"}) {
    // `name` is captured by value, because the loop variable changes with each pass; it points to
    // a literal, which outlives the actions. `ran` is captured by reference so that the calls show
    // up in the test.
    actions[name] = [&ran, name](const platform::cli::Context&) -> platform::Result<void> {
      ran.push_back(name);
      return {};
    };
  }

  const auto got = createActionCommands(catalogue, actions);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "a");
  EXPECT_TRUE(got[0].aliases.empty());  // the application knows a command by its name only
  EXPECT_EQ(got[0].usage, "U");
  EXPECT_EQ(got[0].description, "D");
  EXPECT_EQ(got[0].category, "vx-ng");
  ASSERT_EQ(got[0].flags.size(), 1u);
  EXPECT_EQ(got[0].flags[0].name, "json");
  EXPECT_TRUE(got[1].aliases.empty());

  platform::cli::Context context;
  ASSERT_TRUE(got[1].action && got[0].action);
  // Called in reverse order, so that two swapped actions would give a different list from `b`,
  // `a`.
  ASSERT_TRUE(got[1].action(context));
  ASSERT_TRUE(got[0].action(context));
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
}

TEST(ActionTable, HoldsEveryCatalogueNameOnceAndNoTwoNamesShareAMethod) {
  std::vector<std::string> names;
  std::set<const void*> methods;
  // The address in `method` serves as the identity of a handler method: a second insert of the
  // same address reports false, which reveals a name bound to another command's method.
  for (const Binding& binding : ActionTable()) {
    names.emplace_back(binding.name);
    EXPECT_TRUE(binding.run != nullptr) << binding.name;
    EXPECT_TRUE(methods.insert(binding.method).second) << binding.name << " shares its method";
  }
  std::vector<std::string> catalogue;
  for (const platform::cli::Command& c : metadata::Commands()) catalogue.push_back(c.name);
  // Compares sequences and not sets: the table has to list its names in the same order as the
  // catalogue.
  EXPECT_EQ(names, catalogue);
  // The number is pinned on its own, because the comparison above would still hold if a command
  // vanished from both lists. Adding or removing a command means changing it.
  EXPECT_EQ(names.size(), 49u);
}

// Each name of the catalogue, run whole, reaches its own handler method: the request it sends
// is that method's own (the three instance actions tell theirs apart by their body).
class Dispatch : public support::CommandTest {};

TEST_F(Dispatch, EveryNameSendsTheRequestOfItsOwnHandlerMethod) {
  struct Case {
    std::vector<std::string> args;
    std::string want;            // the first request's method and path
    std::string want_body = "";  // its body, when that is what tells the method
  };
  const std::string nic = "/v1/instances/i-1/network_interfaces/n-1";
  // The rows stand in the catalogue's order, since the names collected from them are compared with
  // it at the end. A body is given only for reboot, start and stop, which share one method and
  // path.
  const Case cases[] = {
      {{"floating-ip", "fip-1"}, "GET /v1/floating_ips/fip-1"},
      {{"floating-ip-release", "fip-1", "-f"}, "DELETE /v1/floating_ips/fip-1"},
      {{"floating-ip-reserve", "fip", "--zone", "z1"}, "POST /v1/floating_ips"},
      {{"floating-ip-update", "fip-1", "--name", "n"}, "PATCH /v1/floating_ips/fip-1"},
      {{"floating-ips"}, "GET /v1/floating_ips"},
      {{"image", "img-1"}, "GET /v1/images/img-1"},
      {{"images"}, "GET /v1/images"},
      {{"instance", "i-1"}, "GET /v1/instances/i-1"},
      {{"instance-action", "i-1", "a-1"}, "GET /v1/instances/i-1/actions/a-1"},
      {{"instance-action-cancel", "i-1", "a-1", "-f"}, "DELETE /v1/instances/i-1/actions/a-1"},
      {{"instance-actions", "i-1"}, "GET /v1/instances/i-1/actions"},
      {{"instance-create", "web", "vpc-1", "z1", "prof1", "sub-1", "1000"}, "POST /v1/instances"},
      {{"instance-delete", "i-1", "-f"}, "DELETE /v1/instances/i-1"},
      {{"instance-network-interface", "i-1", "n-1"}, "GET " + nic},
      {{"instance-network-interface-floating-ip", "i-1", "n-1", "fip-1"},
       "GET " + nic + "/floating_ips/fip-1"},
      {{"instance-network-interface-floating-ip-add", "i-1", "n-1", "fip-1"},
       "PUT " + nic + "/floating_ips/fip-1"},
      {{"instance-network-interface-floating-ip-remove", "i-1", "n-1", "fip-1", "-f"},
       "DELETE " + nic + "/floating_ips/fip-1"},
      {{"instance-network-interface-floating-ips", "i-1", "n-1"}, "GET " + nic + "/floating_ips"},
      {{"instance-network-interface-update", "i-1", "n-1", "--name", "n"}, "PATCH " + nic},
      {{"instance-network-interfaces", "i-1"}, "GET /v1/instances/i-1/network_interfaces"},
      {{"instance-profile", "p"}, "GET /v1/instance/profiles/p"},
      {{"instance-profiles"}, "GET /v1/instance/profiles"},
      {{"instance-reboot", "i-1", "-f"}, "POST /v1/instances/i-1/actions", R"({"type":"reboot"})"},
      {{"instance-start", "i-1"}, "POST /v1/instances/i-1/actions", R"({"type":"start"})"},
      {{"instance-stop", "i-1", "-f"}, "POST /v1/instances/i-1/actions", R"({"type":"stop"})"},
      {{"instance-update", "i-1", "--name", "n"}, "PATCH /v1/instances/i-1"},
      {{"instance-volume-attachment", "i-1", "va-1"},
       "GET /v1/instances/i-1/volume_attachments/va-1"},
      {{"instance-volume-attachment-update", "i-1", "va-1", "--name", "n"},
       "PATCH /v1/instances/i-1/volume_attachments/va-1"},
      {{"instance-volume-attachments", "i-1"}, "GET /v1/instances/i-1/volume_attachments"},
      {{"instances"}, "GET /v1/instances"},
      {{"key", "k-1"}, "GET /v1/keys/k-1"},
      {{"key-create", "k1", "ssh-rsa AAAA"}, "POST /v1/keys"},
      {{"key-delete", "k-1", "-f"}, "DELETE /v1/keys/k-1"},
      {{"key-update", "k-1", "--name", "n"}, "PATCH /v1/keys/k-1"},
      {{"keys"}, "GET /v1/keys"},
      {{"region", "r"}, "GET /v1/regions/r"},
      {{"regions"}, "GET /v1/regions"},
      {{"subnet", "s-1"}, "GET /v1/subnets/s-1"},
      {{"subnet-create", "s", "vpc-1", "z1", "--ipv4-cidr-block", "10.0.0.0/24"},
       "POST /v1/subnets"},
      {{"subnet-delete", "s-1", "-f"}, "DELETE /v1/subnets/s-1"},
      {{"subnet-update", "s-1", "--name", "n"}, "PATCH /v1/subnets/s-1"},
      {{"subnets"}, "GET /v1/subnets"},
      {{"vpc", "v-1"}, "GET /v1/vpcs/v-1"},
      {{"vpc-create", "v"}, "POST /v1/vpcs"},
      {{"vpc-delete", "v-1", "-f"}, "DELETE /v1/vpcs/v-1"},
      {{"vpc-update", "v-1", "--name", "n"}, "PATCH /v1/vpcs/v-1"},
      {{"vpcs"}, "GET /v1/vpcs"},
      {{"zone", "r", "z"}, "GET /v1/regions/r/zones/z"},
      {{"zones", "r"}, "GET /v1/regions/r/zones"},
  };
  // Every request gets a 404, so no row needs a realistic answer. The first request is enough to
  // tell which method ran, and the failure is expected.
  server.Fallback([](const support::RecordedRequest&) {
    return support::Answer{.status = 404, .body = R"({"errors":[{"message":"gone"}]})"};
  });
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    names.push_back(c.args[0]);
    // The server keeps the requests of all earlier rows, so this count is the index of the first
    // request made by the current one: with 5 recorded so far, it is `requests[5]`.
    const std::size_t before = server.Requests().size();
    const support::CommandOutcome outcome = Run(c.args);
    EXPECT_NE(outcome.code, 0);  // the answer is a 404
    const std::vector<support::RecordedRequest> requests = server.Requests();
    // An assertion and not an expectation, because the next line would read past the end if the
    // command had sent nothing.
    ASSERT_GT(requests.size(), before) << outcome.out;
    EXPECT_EQ(requests[before].method + " " + requests[before].path(), c.want);
    if (!c.want_body.empty()) {
      EXPECT_EQ(requests[before].body, c.want_body);
    }
  }
  // A name the catalogue gains needs its row here.
  std::vector<std::string> catalogue;
  for (const platform::cli::Command& c : metadata::Commands()) catalogue.push_back(c.name);
  EXPECT_EQ(names, catalogue);
}

// A handler that tells which of its methods ran, and on what.
struct Recorder {
  // Static because the handler is made inside the binding's run function, where the test has no
  // hold on it. The record carries over from one test to the next unless it is cleared.
  static inline std::vector<std::string> ran;
  // This is the shape of constructor that a binding calls: the UI and the context of the current
  // run.
  Recorder(UI& ui, PluginContext& context) : ui_(ui), context_(context) {}
  platform::Result<void> List(const platform::cli::Context& c) {
    // Writes down the CLI name and the number of arguments, which shows that the context and the
    // command line of this run arrived.
    ran.push_back("List " + context_.CLIName() + " " + std::to_string(c.NArg()));
    ui_.Say("listed");
    return {};
  }
  // Const, unlike `List`, so that both kinds of member function are bound.
  platform::Result<void> Get(const platform::cli::Context&) const {
    ran.push_back("Get");
    // The code 7 differs from the 1 of a failed check and the 3 of an unknown word, so a test can
    // tell that it came from here.
    return platform::ExitError("", 7);
  }
  UI& ui_;
  PluginContext& context_;
};

TEST(Bind, MakesTheHandlerForTheRunAndCallsItsOwnMethod) {
  // Being constexpr, this also requires that a binding can be built at compile time, as a constant
  // table needs.
  constexpr Binding list = Bind<&Recorder::List>("list");
  constexpr Binding get = Bind<&Recorder::Get>("get");
  EXPECT_NE(list.method, get.method);
  // The identity depends on the method alone; the name given to the binding plays no part in it.
  EXPECT_EQ(list.method, Bind<&Recorder::List>("again").method);

  auto context = support::FakeContext::LoggedIn();
  support::FakeUi ui;
  Recorder::ran.clear();
  platform::cli::Context line;
  // The line has no arguments, so the record reads `List nimbrel 0`.
  EXPECT_TRUE(list.run(ui.ui(), *context, line));
  platform::Result<void> got = get.run(ui.ui(), *context, line);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().exit_code, 7);
  EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"List nimbrel 0", "Get"}));
  EXPECT_EQ(ui.out(), "listed\n");
}

// One state of login, target and CLI name, together with the text that the checks print for it.
struct CheckCase {
  const char* name;
  bool logged_in;
  std::string cloud_type, region, cli_name;
  std::string want_out;  // empty: the checks pass
};

// The checks stop at the first failure, in the order login, cloud type, region; the first case
// fails all three and is told only about the login. The cloud type is compared with its letter
// case, so `Public` is refused just like an empty one. An empty CLI name leaves its blank behind,
// as in `' login'`.
std::vector<CheckCase> CheckCases() {
  return {
      {"all three fail: only the login is told", false, "dedicated", "", "nimbrel",
       "FAILED\nNot logged in. Use 'nimbrel login' to log in.\n\n"},
      {"no CLI name", false, "public", "r1", "",
       "FAILED\nNot logged in. Use ' login' to log in.\n\n"},
      {"cloud type in another case", true, "Public", "r1", "nimbrel",
       "FAILED\nThe operation is only supported in Orvane public cloud.\n\n"},
      {"no cloud type", true, "", "r1", "nimbrel",
       "FAILED\nThe operation is only supported in Orvane public cloud.\n\n"},
      {"no region", true, "public", "", "nimbrel", "FAILED\nNo region targeted.\n\n"},
      {"all pass", true, "public", "r1", "nimbrel", ""},
  };
}

std::unique_ptr<support::FakeContext> ContextOf(const CheckCase& c) {
  auto context = std::make_unique<support::FakeContext>();
  context->logged_in = c.logged_in;
  context->cloud_type = c.cloud_type;
  context->region.Name = c.region;
  context->cli_name = c.cli_name;
  context->command_namespace = "vx-ng";
  return context;
}

TEST(PreChecktRequirement, LoggedInThenPublicCloudThenRegion) {
  const support::ScopedLocale locale;
  support::ColorEnv colors("false");
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    auto context = ContextOf(c);
    support::FakeUi ui;
    platform::Result<void> got = PreChecktRequirement(*context, ui.ui());
    EXPECT_EQ(got.ok(), c.want_out.empty());
    if (!got) {
      // The explanation has already been written to the UI, so the error carries only the exit
      // code and an empty message; a text here would be reported a second time.
      EXPECT_EQ(got.error().kind, platform::ErrorKind::kExit);
      EXPECT_EQ(got.error().exit_code, 1);
      EXPECT_EQ(got.error().message, "");
    }
    EXPECT_EQ(ui.out(), c.want_out);
    // Failed checks are told on standard output; the error stream stays empty.
    EXPECT_EQ(ui.err(), "");
  }
}

TEST(PreChecktRequirement, TheLoginCommandIsColouredAsACommand) {
  const support::ScopedLocale locale;
  support::ColorEnv colors("true");
  support::FakeContext context;
  context.cli_name = "nimbrel";
  support::FakeUi ui;
  EXPECT_FALSE(PreChecktRequirement(context, ui.ui()));
  // FAILED is in bold red and the command in bold yellow. The CLI name and `login` share one
  // coloured stretch, and the quotes stay outside it.
  EXPECT_EQ(ui.out(),
            "\x1b[31;1mFAILED\x1b[0m\nNot logged in. Use '\x1b[33;1mnimbrel login\x1b[0m' to log "
            "in.\n\n");
}

// The application on a table of the recording handler, run on the fake UI's writers.
support::CommandOutcome RunApp(PluginContext& context, std::vector<std::string> args) {
  // Static storage keeps the table alive for the whole program, whatever the application holds on
  // to.
  static constexpr Binding kTable[] = {Bind<&Recorder::List>("images"),
                                       Bind<&Recorder::Get>("image")};
  support::FakeUi ui;
  platform::cli::App app = GetCliApp(context, ui.ui(), kTable);
  // The first argument is the program's own name, as in argv; the command follows it.
  args.insert(args.begin(), "vx-ng");
  // The application's own texts go into the same buffers as the handler's output, so the outcome
  // shows both in the order they were written.
  const int code = app.Run(
      args, [&](std::string_view text) { (void)ui.ui().Writer().Write(text); },
      [&](std::string_view text) { (void)ui.ui().ErrWriter().Write(text); });
  return {code, ui.out(), ui.err()};
}

TEST(GetCliApp, TheChecksGuardEveryActionAndNoHandlerIsMadeBeforeTheyPass) {
  const support::ScopedLocale locale;
  support::ColorEnv colors("false");
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    auto context = ContextOf(c);
    Recorder::ran.clear();
    // The extra word `a` reaches the handler as one argument, hence `List nimbrel 1` below.
    const support::CommandOutcome images = RunApp(*context, {"images", "a"});
    if (c.want_out.empty()) {
      EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"List nimbrel 1"}));
      EXPECT_EQ(images.out, "listed\n");
      EXPECT_EQ(images.code, 0);
    } else {
      // An empty record proves that the action was stopped before it called the handler's method.
      EXPECT_TRUE(Recorder::ran.empty());
      EXPECT_EQ(images.out, c.want_out);
      EXPECT_EQ(images.code, 1);
    }
    EXPECT_EQ(images.err, "");
  }
  // The other name reaches its own method.
  auto context = support::FakeContext::LoggedIn();
  Recorder::ran.clear();
  // The handler's exit code comes out of the application unchanged.
  EXPECT_EQ(RunApp(*context, {"image"}).code, 7);
  EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"Get"}));
}

TEST(GetCliApp, HelpUsageErrorsAndUnknownWordsRunNoChecks) {
  const support::ScopedLocale locale;
  support::ColorEnv colors("false");
  support::FakeContext nobody;  // not logged in: the checks would fail
  Recorder::ran.clear();
  const support::CommandOutcome help = RunApp(nobody, {"images", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("NAME:\n")) << help.out;
  const support::CommandOutcome usage = RunApp(nobody, {"images", "--bogus"});
  // The same code as for a failed check, so the code alone does not tell the two apart; the search
  // for FAILED further down does.
  EXPECT_EQ(usage.code, 1);
  EXPECT_TRUE(usage.out.starts_with("Incorrect Usage.\n\n")) << usage.out;
  const support::CommandOutcome none = RunApp(nobody, {});
  EXPECT_EQ(none.code, 0);
  // `ins` is no command name, so it is answered like any unknown word: code 3 and a line on the
  // error stream.
  const support::CommandOutcome alias = RunApp(nobody, {"ins"});
  EXPECT_EQ(alias.code, 3);
  EXPECT_EQ(alias.err, "No help topic for 'ins'\n");
  // Each failed check prints FAILED, so its absence in all four outputs shows that the checks did
  // not run, although this context would not pass them.
  for (const support::CommandOutcome* o : {&help, &usage, &none, &alias}) {
    EXPECT_EQ(o->out.find("FAILED"), std::string::npos);
  }
  EXPECT_TRUE(Recorder::ran.empty());
}

}  // namespace
}  // namespace plugin::commands
