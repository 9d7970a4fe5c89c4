// What a user meets on the command line before any command runs: help, usage errors, lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/catalogue.h"
#include "support/run.h"

namespace {

// Runs the plug-in with help flags, help words, bad flags and unknown words, and compares its
// streams and exit codes with fixed texts. An invocation holds the arguments and the host's name;
// a helper turns it into environment variables and runs it in a fresh home, so no case sees
// another's state. The help constants serve both the requested help and the help that follows a
// usage error. The locale test sets up its own homes, because its configuration file must exist
// before the run, and builds its expected text from the catalogue.
const char kImagesHelp[] =
    "NAME:\n"
    "images - List all images in the region\n"
    "\n"
    "USAGE:\n"
    "nimbrel vx-ng images [--json]\n"
    "\n"
    "OPTIONS:\n"
    "   --json  Format output in JSON\n"
    "\n";

// Descriptions start in one column, two blanks after the longest flag: "--resource-group-id value"
// has 25 characters, so "--zone value", with 12, is followed by 15 blanks. The usage text is a
// single output line cut into two literals, and the blank that ends the first literal is part of
// it.
const char kInstancesHelp[] =
    "NAME:\n"
    "instances - List all server instances\n"
    "\n"
    "USAGE:\n"
    "nimbrel vx-ng instances [--resource-group-id RESOURCE_GROUP_ID] [--zone ZONE_NAME] "
    "[--subnet-id SUBNET_ID] [--vpc-id VPC_ID] [--json]\n"
    "\n"
    "OPTIONS:\n"
    "   --resource-group-id value  Filter by the ID of a resource group\n"
    "   --zone value               Filter by the name of a zone\n"
    "   --subnet-id value          Filter by the ID of the subnet of a network interface\n"
    "   --vpc-id value             Filter by the ID of a VPC\n"
    "   --json                     Format output in JSON\n"
    "\n";

// The two forms of the flag stand in opposite order: short first in the usage line, long first
// under the options. A flag that takes no argument shows no "value".
const char kInstanceDeleteHelp[] =
    "NAME:\n"
    "instance-delete - Delete a server instance\n"
    "\n"
    "USAGE:\n"
    "nimbrel vx-ng instance-delete INSTANCE_ID [-f, --force]\n"
    "\n"
    "OPTIONS:\n"
    "   --force, -f  Force the operation without confirmation\n"
    "\n";

struct Invocation {
  std::vector<std::string> args;
  // With nullopt, RunPlugin does not set NIMBREL_CLI, which is how a case runs without the host's
  // name. Cases that leave this member out get "nimbrel".
  std::optional<std::string> cli_name = "nimbrel";
};

// Makes a new home for each call and writes no configuration into it, so what passes through here
// also works without a login. The namespace is set in every run and appears as "vx-ng" in the
// usage lines.
support::RunResult RunPlugin(const Invocation& run) {
  support::TempHome home;
  home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
  if (run.cli_name) home.env["NIMBREL_CLI"] = *run.cli_name;
  return home.Run(run.args);
}

// Puts a blank before each word but the first, so {"images", "-h"} gives "images -h" and an empty
// list gives "". It only labels failures; the program receives the words separately.
std::string Joined(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

// Compares the complete output, so a changed description, flag order or column width in one of
// these commands must be followed here. Standard error must stay empty and the exit code 0, since
// help that was asked for is a success.
TEST(Help, CommandHelpIsPrintedWithTheHostsName) {
  struct Case {
    Invocation run;
    std::string want_out;
  };
  // In each entry the innermost braces hold the arguments, followed in two cases by a replacement
  // for the host's name, and then comes the expected text.
  const Case cases[] = {
      {{{"images", "--help"}}, kImagesHelp},
      {{{"images", "-h"}}, kImagesHelp},
      {{{"help", "images"}}, kImagesHelp},
      {{{"h", "images"}}, kImagesHelp},
      // Without the host's name the placeholder vanishes and the blank after it stays.
      {{{"images", "--help"}, std::nullopt},
       "NAME:\n"
       "images - List all images in the region\n"
       "\n"
       "USAGE:\n"
       " vx-ng images [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --json  Format output in JSON\n"
       "\n"},
      // The host's name is put in as it stands: no format directive in it is read, and a
      // placeholder in it is not replaced again.
      {{{"images", "--help"}, "n%s%%d${COMMAND_NAME}"},
       "NAME:\n"
       "images - List all images in the region\n"
       "\n"
       "USAGE:\n"
       "n%s%%d${COMMAND_NAME} vx-ng images [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --json  Format output in JSON\n"
       "\n"},
      {{{"instance-delete", "--help"}}, kInstanceDeleteHelp},
      // The int64 flag shows its default; the double blank of the usage line stays.
      {{{"instance-update", "--help"}},
       "NAME:\n"
       "instance-update - Update a server instance\n"
       "\n"
       "USAGE:\n"
       "nimbrel vx-ng instance-update INSTANCE_ID [--name NEW_NAME] [--profile PROFILE_NAME] "
       "[--bandwidth BANDWIDTH]  [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --name value       New name of the server instance\n"
       "   --profile value    Name of the new profile of the server instance\n"
       "   --bandwidth value  The total bandwidth (in megabits per second) shared across the "
       "virtual server instance's network interfaces (default: 0)\n"
       "   --json             Format output in JSON\n"
       "\n"},
      // The other double blank, in the middle of the usage line.
      {{{"subnet-update", "--help"}},
       "NAME:\n"
       "subnet-update - Update a subnet\n"
       "\n"
       "USAGE:\n"
       "nimbrel vx-ng subnet-update SUBNET_ID  [--name NEW_NAME] [--network-acl-id ACL_ID] "
       "[--public-gateway-id PUBLIC_GATEWAY_ID] [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --name value               New name of the subnet\n"
       "   --network-acl-id value     ID of the network ACL to attach to the subnet\n"
       "   --public-gateway-id value  ID of the public gateway to attach to the subnet\n"
       "   --json                     Format output in JSON\n"
       "\n"},
      // A list's filters: a pair that excludes each other names its partner, and the resource
      // group is a filter here, not where a record is placed.
      {{{"subnets", "--help"}},
       "NAME:\n"
       "subnets - List all subnets\n"
       "\n"
       "USAGE:\n"
       "nimbrel vx-ng subnets [--zone ZONE_NAME] [--vpc-id VPC_ID | --vpc-name VPC_NAME] "
       "[--network-acl-id ACL_ID | --network-acl-name ACL_NAME] "
       "[--resource-group-id RESOURCE_GROUP_ID] [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --zone value               Filter by the name of a zone\n"
       "   --vpc-id value             Filter by the ID of a VPC. This option is exclusive with "
       "--vpc-name\n"
       "   --vpc-name value           Filter by the name of a VPC. This option is exclusive with "
       "--vpc-id\n"
       "   --network-acl-id value     Filter by the ID of a network ACL. This option is exclusive "
       "with --network-acl-name\n"
       "   --network-acl-name value   Filter by the name of a network ACL. This option is "
       "exclusive with --network-acl-id\n"
       "   --resource-group-id value  Filter by the ID of a resource group\n"
       "   --json                     Format output in JSON\n"
       "\n"},
      // Two bool flags in their declared order, json first.
      {{{"instance-reboot", "--help"}},
       "NAME:\n"
       "instance-reboot - Reboot a server instance\n"
       "\n"
       "USAGE:\n"
       "nimbrel vx-ng instance-reboot INSTANCE_ID [-f, --force] [--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --json       Format output in JSON\n"
       "   --force, -f  Force the operation without confirmation\n"
       "\n"},
      {{{"floating-ip-reserve", "--help"}},
       "NAME:\n"
       "floating-ip-reserve - Reserve a floating IP\n"
       "\n"
       "USAGE:\n"
       "nimbrel vx-ng floating-ip-reserve FLOATING_IP_NAME (--zone ZONE_NAME | --nic-id NIC_ID) "
       "[--resource-group-id RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] "
       "[--json]\n"
       "\n"
       "OPTIONS:\n"
       "   --zone value                 Name of the target zone. This option is exclusive with "
       "--nic-id\n"
       "   --nic-id value               ID of the target network interface. This option is "
       "exclusive with --zone\n"
       "   --resource-group-id value    ID of the resource group. This option is exclusive with "
       "--resource-group-name\n"
       "   --resource-group-name value  Name of the resource group. This option is exclusive "
       "with --resource-group-id\n"
       "   --json                       Format output in JSON\n"
       "\n"},
  };
  for (const Case& c : cases) {
    // The trace tells apart the two cases that share the arguments "images --help" but differ in
    // whether the host's name is set.
    SCOPED_TRACE(Joined(c.run.args) + (c.run.cli_name ? "" : " without NIMBREL_CLI"));
    auto r = RunPlugin(c.run);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
}

// Usage errors go to standard output together with the command's help, unlike unknown command
// words, which are reported on standard error with another exit code.
TEST(Help, UnparsableCommandLineShowsUsageAndFails) {
  struct Case {
    std::vector<std::string> args;
    // Compared as a prefix only, so whatever the program adds on that line after this text is not
    // checked.
    std::string want_first_line;
    std::string help;
  };
  // The cases are an undeclared flag, a value that a bool flag cannot take, and one flag given in
  // both its short and its long form.
  const Case cases[] = {
      {{"instances", "--bogus"}, "Incorrect Usage.", kInstancesHelp},
      {{"instances", "--json=maybe"}, "Incorrect Usage.", kInstancesHelp},
      {{"instance-delete", "X", "-f", "--force"},
       "Cannot use two forms of the same flag: ",
       kInstanceDeleteHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    auto r = RunPlugin({c.args});
    // The first line, an empty line, then the command's help; the action never runs.
    const auto first_break = r.out.find('\n');
    // Has to stop the test here: with npos, the substr below would throw instead of reporting the
    // output.
    ASSERT_NE(first_break, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(0, c.want_first_line.size()), c.want_first_line);
    // The substring begins at the line break itself, hence two breaks before the help. If the
    // first line is just "Incorrect Usage.", the break is at index 16 and the help starts at 18.
    EXPECT_EQ(r.out.substr(first_break), "\n\n" + c.help);
    EXPECT_EQ(r.err, "");
    // Not a success: scripts must see that nothing ran.
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST(Help, WordsTheApplicationDoesNotHoldAreRefusedWithExitCode3) {
  // An alias is offered to the host only; the application knows each command by its name.
  for (const std::string word : {"ins", "in-nic-ips", "bogus", "help-me"}) {
    SCOPED_TRACE(word);
    // The flag after the word does not change the outcome: the message names the word alone, and
    // no usage error about the flag appears.
    auto r = RunPlugin({{word, "--json"}});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No help topic for '" + word + "'\n");
    EXPECT_EQ(r.exit_code, 3);
  }
  // Asking for help on an unknown word is refused with the same message and exit code as running
  // it.
  auto r = RunPlugin({{"help", "ins"}});
  EXPECT_EQ(r.err, "No help topic for 'ins'\n");
  EXPECT_EQ(r.exit_code, 3);
}

TEST(Help, VersionFlagPrintsTheApplicationVersion) {
  for (const std::string flag : {"--version", "-v"}) {
    SCOPED_TRACE(flag);
    auto r = RunPlugin({{flag}});
    EXPECT_EQ(r.out, "cirrane tolva version 0.1.3\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
}

// The words "help" and "h" without a command must act like an empty command line. The last
// invocation leaves the host's name unset, so that the placeholder check also covers a run with
// nothing to put in its place.
TEST(Help, NoCommandWordPrintsTheApplicationHelpListingEveryCommand) {
  for (const Invocation& run :
       {Invocation{{}}, Invocation{{"help"}}, Invocation{{"h"}}, Invocation{{}, std::nullopt}}) {
    SCOPED_TRACE(Joined(run.args) + (run.cli_name ? "" : " without NIMBREL_CLI"));
    auto r = RunPlugin(run);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("cirrane tolva"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("${COMMAND_NAME}"), std::string::npos) << r.out;
    // A sample of names stands for the list, so a new command needs no change here.
    for (const char* name : {"floating-ip-release", "images", "instance-update",
                             "instance-network-interface-floating-ip-remove", "zones"}) {
      // The blanks on both sides make the name match as a whole word: "images" inside a longer
      // hyphenated name would not count.
      EXPECT_NE(r.out.find(std::string(" ") + name + " "), std::string::npos) << name;
    }
  }
}

TEST(Help, FlagsMayStandAmongPositionalArgumentsAndHelpNeedsNoLogin) {
  // The help flag wins wherever it stands; no configuration or login is needed for it.
  auto r = RunPlugin({{"instance-delete", "X", "--help", "-f"}});
  // The help equals the plain one although an argument stands before the flag and "-f" after it,
  // so neither is treated as an error and nothing is deleted.
  EXPECT_EQ(r.out, kInstanceDeleteHelp);
  EXPECT_EQ(r.exit_code, 0);
}

// The plug-in catalogue's text for `id` in `locale`.
std::string Translated(const std::string& locale, const std::string& id) {
  return support::SourceText("plugin/i18n/resources", locale, id);
}

// The expected text is put together from catalogue entries and fixed parts, so a reworded
// translation needs no change here, while a translated usage line or flag name fails. English
// takes the same path as the other locales.
TEST(Help, LabelsDescriptionsAndFlagTextsFollowTheLocaleWhileUsageLinesDoNot) {
  for (const std::string locale : {"de_DE", "ja_JP", "en_US"}) {
    SCOPED_TRACE(locale);
    support::TempHome home;
    home.env["NIMBREL_CLI"] = "nimbrel";
    home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    // Must be written before the run, which takes its locale from this file. The raw string pieces
    // join to {"Locale":"de_DE"} for the first locale.
    support::WriteFile(home.path() / ".nimbrel/config.json", R"({"Locale":")" + locale + R"("})");
    auto r = home.Run({"key-create", "--help"});
    // Looks up a text by its id in the current locale. The ids that end in "--" cover only the
    // sentence; the partner flag's name is appended untranslated, as in "--" followed by
    // "resource-group-name".
    const auto t = [&](const char* id) { return Translated(locale, id); };
    // Flag names are not translated, so the column keeps its width.
    EXPECT_EQ(r.out,
              t("NAME:") + "\n" + "key-create - " + t("Import an RSA public key") + "\n\n" +
                  t("USAGE:") + "\n" +
                  "nimbrel vx-ng key-create KEY_NAME (KEY | @KEY_FILE) [--resource-group-id "
                  "RESOURCE_GROUP_ID | --resource-group-name RESOURCE_GROUP_NAME] [--json]\n" +
                  "\n" + t("OPTIONS:") + "\n" + "   --resource-group-id value    " +
                  t("ID of the resource group. This option is exclusive with --") +
                  "resource-group-name\n" + "   --resource-group-name value  " +
                  t("Name of the resource group. This option is exclusive with --") +
                  "resource-group-id\n" + "   --json                       " +
                  t("Format output in JSON") + "\n\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
}

}  // namespace
