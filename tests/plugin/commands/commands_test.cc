#include "plugin/commands/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/commands/zu/compute/images.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/keys.h"
#include "plugin/commands/zu/geography/regions.h"
#include "plugin/commands/zu/geography/zones.h"
#include "plugin/commands/zu/network/floating_ips.h"
#include "plugin/commands/zu/network/subnets.h"
#include "plugin/commands/zu/network/vpcs.h"
#include "plugin/i18n/detection/detection.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/metadata.h"
#include "support/fake_context.h"
#include "support/fake_ui.h"

namespace plugin::commands {
namespace {

void UseEnglish() {
  plugin::i18n::SetT(*plugin::i18n::Init("en_US", plugin::i18n::detection::OSLocaleDetector()));
}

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
  std::map<std::string, platform::cli::Action, std::less<>> actions;
  for (const char* name : {"a", "b"}) {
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
  ASSERT_TRUE(got[1].action(context));
  ASSERT_TRUE(got[0].action(context));
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
}

TEST(ActionTable, HoldsEveryCatalogueNameOnceAndNoTwoNamesShareAMethod) {
  std::vector<std::string> names;
  std::set<const void*> methods;
  for (const Binding& binding : ActionTable()) {
    names.emplace_back(binding.name);
    EXPECT_TRUE(binding.run != nullptr) << binding.name;
    EXPECT_TRUE(methods.insert(binding.method).second) << binding.name << " shares its method";
  }
  std::vector<std::string> catalogue;
  for (const platform::cli::Command& c : metadata::Commands()) catalogue.push_back(c.name);
  EXPECT_EQ(names, catalogue);
  EXPECT_EQ(names.size(), 49u);
}

template <auto Method>
const void* MethodOf() {
  return &detail::kMethodTag<Method>;
}

TEST(ActionTable, EveryNameReachesItsOwnHandlerMethod) {
  using zu::compute::Images;
  using zu::compute::Instances;
  using zu::compute::Keys;
  using zu::geography::Regions;
  using zu::geography::Zones;
  using zu::network::FloatingIPs;
  using zu::network::Subnets;
  using zu::network::Vpcs;
  const std::map<std::string_view, const void*> want = {
      {"floating-ip", MethodOf<&FloatingIPs::Get>()},
      {"floating-ip-release", MethodOf<&FloatingIPs::Delete>()},
      {"floating-ip-reserve", MethodOf<&FloatingIPs::Create>()},
      {"floating-ip-update", MethodOf<&FloatingIPs::Set>()},
      {"floating-ips", MethodOf<&FloatingIPs::List>()},
      {"image", MethodOf<&Images::Get>()},
      {"images", MethodOf<&Images::List>()},
      {"instance", MethodOf<&Instances::Get>()},
      {"instance-action", MethodOf<&Instances::GetAction>()},
      {"instance-action-cancel", MethodOf<&Instances::DeleteAction>()},
      {"instance-actions", MethodOf<&Instances::ListActions>()},
      {"instance-create", MethodOf<&Instances::Create>()},
      {"instance-delete", MethodOf<&Instances::Delete>()},
      {"instance-network-interface", MethodOf<&Instances::GetInterface>()},
      {"instance-network-interface-floating-ip", MethodOf<&Instances::GetInterfaceFloatingIP>()},
      {"instance-network-interface-floating-ip-add",
       MethodOf<&Instances::AddInterfaceFloatingIP>()},
      {"instance-network-interface-floating-ip-remove",
       MethodOf<&Instances::RemoveInterfaceFloatingIP>()},
      {"instance-network-interface-floating-ips", MethodOf<&Instances::ListInterfaceFloatingIP>()},
      {"instance-network-interface-update", MethodOf<&Instances::InterfaceSet>()},
      {"instance-network-interfaces", MethodOf<&Instances::ListInterfaces>()},
      {"instance-profile", MethodOf<&Instances::GetProfile>()},
      {"instance-profiles", MethodOf<&Instances::ListProfiles>()},
      {"instance-reboot", MethodOf<&Instances::Reboot>()},
      {"instance-start", MethodOf<&Instances::Start>()},
      {"instance-stop", MethodOf<&Instances::Stop>()},
      {"instance-update", MethodOf<&Instances::Set>()},
      {"instance-volume-attachment", MethodOf<&Instances::GetVolAttachment>()},
      {"instance-volume-attachment-update", MethodOf<&Instances::VolAttachmentSet>()},
      {"instance-volume-attachments", MethodOf<&Instances::ListVolAttachments>()},
      {"instances", MethodOf<&Instances::List>()},
      {"key", MethodOf<&Keys::Get>()},
      {"key-create", MethodOf<&Keys::Create>()},
      {"key-delete", MethodOf<&Keys::Delete>()},
      {"key-update", MethodOf<&Keys::Set>()},
      {"keys", MethodOf<&Keys::List>()},
      {"region", MethodOf<&Regions::Get>()},
      {"regions", MethodOf<&Regions::List>()},
      {"subnet", MethodOf<&Subnets::Get>()},
      {"subnet-create", MethodOf<&Subnets::Create>()},
      {"subnet-delete", MethodOf<&Subnets::Delete>()},
      {"subnet-update", MethodOf<&Subnets::Set>()},
      {"subnets", MethodOf<&Subnets::List>()},
      {"vpc", MethodOf<&Vpcs::Get>()},
      {"vpc-create", MethodOf<&Vpcs::Create>()},
      {"vpc-delete", MethodOf<&Vpcs::Delete>()},
      {"vpc-update", MethodOf<&Vpcs::Set>()},
      {"vpcs", MethodOf<&Vpcs::List>()},
      {"zone", MethodOf<&Zones::Get>()},
      {"zones", MethodOf<&Zones::List>()},
  };
  ASSERT_EQ(want.size(), 49u);
  for (const Binding& binding : ActionTable()) {
    SCOPED_TRACE(binding.name);
    auto it = want.find(binding.name);
    ASSERT_NE(it, want.end());
    EXPECT_EQ(binding.method, it->second);
  }
}

// A handler that tells which of its methods ran, and on what.
struct Recorder {
  static inline std::vector<std::string> ran;
  Recorder(UI& ui, PluginContext& context) : ui_(ui), context_(context) {}
  platform::Result<void> List(const platform::cli::Context& c) {
    ran.push_back("List " + context_.CLIName() + " " + std::to_string(c.NArg()));
    ui_.Say("listed");
    return {};
  }
  platform::Result<void> Get(const platform::cli::Context&) const {
    ran.push_back("Get");
    return platform::ExitError("", 7);
  }
  UI& ui_;
  PluginContext& context_;
};

TEST(Bind, MakesTheHandlerForTheRunAndCallsItsOwnMethod) {
  constexpr Binding list = Bind<&Recorder::List>("list");
  constexpr Binding get = Bind<&Recorder::Get>("get");
  EXPECT_NE(list.method, get.method);
  EXPECT_EQ(list.method, Bind<&Recorder::List>("again").method);

  auto context = support::FakeContext::LoggedIn();
  support::FakeUi ui;
  Recorder::ran.clear();
  platform::cli::Context line;
  EXPECT_TRUE(list.run(ui.ui(), *context, line));
  platform::Result<void> got = get.run(ui.ui(), *context, line);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().exit_code, 7);
  EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"List nimbrel 0", "Get"}));
  EXPECT_EQ(ui.out(), "listed\n");
}

struct CheckCase {
  const char* name;
  bool logged_in;
  std::string cloud_type, region, cli_name;
  std::string want_out;  // empty: the checks pass
};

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
  UseEnglish();
  support::ColorEnv colors("false");
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    auto context = ContextOf(c);
    support::FakeUi ui;
    platform::Result<void> got = PreChecktRequirement(*context, ui.ui());
    EXPECT_EQ(got.ok(), c.want_out.empty());
    if (!got) {
      EXPECT_EQ(got.error().kind, platform::ErrorKind::kExit);
      EXPECT_EQ(got.error().exit_code, 1);
      EXPECT_EQ(got.error().message, "");
    }
    EXPECT_EQ(ui.out(), c.want_out);
    EXPECT_EQ(ui.err(), "");
  }
}

TEST(PreChecktRequirement, TheLoginCommandIsColouredAsACommand) {
  UseEnglish();
  support::ColorEnv colors("true");
  support::FakeContext context;
  context.cli_name = "nimbrel";
  support::FakeUi ui;
  EXPECT_FALSE(PreChecktRequirement(context, ui.ui()));
  EXPECT_EQ(ui.out(),
            "\x1b[31;1mFAILED\x1b[0m\nNot logged in. Use '\x1b[33;1mnimbrel login\x1b[0m' to log "
            "in.\n\n");
}

// The application on a table of the recording handler, run on the fake UI's writers.
struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunApp(PluginContext& context, std::vector<std::string> args) {
  static constexpr Binding kTable[] = {Bind<&Recorder::List>("images"),
                                       Bind<&Recorder::Get>("image")};
  support::FakeUi ui;
  platform::cli::App app = GetCliApp(context, ui.ui(), kTable);
  args.insert(args.begin(), "vx-ng");
  const int code = app.Run(
      args, [&](std::string_view text) { (void)ui.ui().Writer().Write(text); },
      [&](std::string_view text) { (void)ui.ui().ErrWriter().Write(text); });
  return {code, ui.out(), ui.err()};
}

TEST(GetCliApp, TheChecksGuardEveryActionAndNoHandlerIsMadeBeforeTheyPass) {
  UseEnglish();
  support::ColorEnv colors("false");
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    auto context = ContextOf(c);
    Recorder::ran.clear();
    const Outcome images = RunApp(*context, {"images", "a"});
    if (c.want_out.empty()) {
      EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"List nimbrel 1"}));
      EXPECT_EQ(images.out, "listed\n");
      EXPECT_EQ(images.code, 0);
    } else {
      EXPECT_TRUE(Recorder::ran.empty());
      EXPECT_EQ(images.out, c.want_out);
      EXPECT_EQ(images.code, 1);
    }
    EXPECT_EQ(images.err, "");
  }
  // The other name reaches its own method.
  auto context = support::FakeContext::LoggedIn();
  Recorder::ran.clear();
  EXPECT_EQ(RunApp(*context, {"image"}).code, 7);
  EXPECT_EQ(Recorder::ran, (std::vector<std::string>{"Get"}));
}

TEST(GetCliApp, HelpUsageErrorsAndUnknownWordsRunNoChecks) {
  UseEnglish();
  support::ColorEnv colors("false");
  support::FakeContext nobody;  // not logged in: the checks would fail
  Recorder::ran.clear();
  const Outcome help = RunApp(nobody, {"images", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("NAME:\n")) << help.out;
  const Outcome usage = RunApp(nobody, {"images", "--bogus"});
  EXPECT_EQ(usage.code, 1);
  EXPECT_TRUE(usage.out.starts_with("Incorrect Usage.\n\n")) << usage.out;
  const Outcome none = RunApp(nobody, {});
  EXPECT_EQ(none.code, 0);
  const Outcome alias = RunApp(nobody, {"ins"});
  EXPECT_EQ(alias.code, 3);
  EXPECT_EQ(alias.err, "No help topic for 'ins'\n");
  for (const Outcome* o : {&help, &usage, &none, &alias}) {
    EXPECT_EQ(o->out.find("FAILED"), std::string::npos);
  }
  EXPECT_TRUE(Recorder::ran.empty());
}

}  // namespace
}  // namespace plugin::commands
