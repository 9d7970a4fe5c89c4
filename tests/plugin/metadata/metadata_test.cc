/*
 * Checks the command catalogue, the help template and their conversion into the records that the
 * host reads. The catalogue is compared with the declared entries for completeness and order. The
 * conversion is tried first on three hand-made commands, where each field can be told apart, and
 * then on the whole catalogue, whose order it must keep.
 */
#include "plugin/metadata/metadata.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plugin/metadata/zu/commands.h"

namespace plugin::metadata {
namespace {

using platform::cli::BoolFlag;
using platform::cli::Int64Flag;
using platform::cli::StringFlag;

TEST(Catalogue, IsSortedByteWiseWithEveryDeclaredCommandOnce) {
  const auto& commands = Commands();
  // Equal sizes are needed here, since the comparison of sets at the end would not notice a name
  // that occurs twice.
  ASSERT_EQ(commands.size(), zu::CommandEntries().size());
  std::set<std::string> declared;
  for (const auto& entry : zu::CommandEntries()) declared.emplace(entry.name);
  std::set<std::string> held;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    held.insert(commands[i].name);
    if (i > 0) {
      // Strictly less, so two equal names next to each other fail as well as two in the wrong
      // order.
      EXPECT_LT(commands[i - 1].name, commands[i].name);
    }
    EXPECT_EQ(commands[i].category, "vx-ng");
    // rfind with position 0 can only match at the start, so this asks whether the usage begins
    // with the prefix and the command's name.
    EXPECT_EQ(commands[i].usage.rfind(zu::cliprefixZU() + commands[i].name, 0), 0u)
        << commands[i].usage;
    // The catalogue only describes commands; what runs them is not attached here.
    EXPECT_FALSE(commands[i].action) << commands[i].name;
  }
  EXPECT_EQ(held, declared);
  // "-" sorts before "s", and a prefix before its extensions.
  EXPECT_EQ(commands[4].name, "floating-ips");
  // Both positions are fixed numbers, so a new command that sorts before one of them moves it and
  // the number has to follow.
  EXPECT_EQ(commands[29].name, "instances");
}

TEST(Catalogue, HelpTemplateIsTheNineLines) {
  // Compared byte for byte, line feeds included. The with block drops the OPTIONS heading for a
  // command without visible flags.
  EXPECT_EQ(HelpTemplate(),
            "NAME:\n"
            "{{.Name}}{{with .Aliases}}{{range .}}, {{.}}{{end}}{{end}} - {{.Description}}\n"
            "\n"
            "USAGE:\n"
            "{{.Usage}}\n"
            "{{with .VisibleFlags}}\n"
            "OPTIONS:\n"
            "{{range .}}   {{.}}\n"
            "{{end}}{{end}}\n");
}

TEST(Conversion, EntriesBecomeHostCommandsInTheirOrder) {
  // The names b, a, c are out of order on purpose of the check: a conversion that sorted them
  // would put a first.
  std::vector<platform::cli::Command> entries(3);
  entries[0] = {
      .name = "b",
      .aliases = {"b1", "b2"},
      .usage = "${COMMAND_NAME} vx-ng b X",
      .description = "B",
      .category = "vx-ng",
      .flags = {BoolFlag("force, f", "F"), StringFlag("name", "N"), Int64Flag("bandwidth", "W")}};
  entries[1] = {.name = "a", .usage = "u", .description = "A"};
  entries[2] = {.name = "c", .flags = {BoolFlag("json", "J")}};

  const auto got = getPluginCommands(entries, "ns");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Namespace, "ns");
  EXPECT_EQ(got[0].Name, "b");
  // Only the first alias is carried over, into the single field; b2 appears in neither field.
  EXPECT_EQ(got[0].Alias, "b1");
  EXPECT_FALSE(got[0].Aliases.has_value());
  EXPECT_EQ(got[0].Description, "B");
  EXPECT_EQ(got[0].Usage, "${COMMAND_NAME} vx-ng b X");
  EXPECT_FALSE(got[0].Hidden);
  ASSERT_TRUE(got[0].Flags.has_value());
  ASSERT_EQ(got[0].Flags->size(), 3u);
  // A flag's name is kept whole, short form included, as in "force, f". Only the boolean flag
  // takes no value; the text and the number flag do.
  const struct {
    const char* name;
    const char* description;
    bool has_value;
  } want_flags[] = {{"force, f", "F", false}, {"name", "N", true}, {"bandwidth", "W", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want_flags[i].name);
    EXPECT_EQ((*got[0].Flags)[i].Name, want_flags[i].name);
    EXPECT_EQ((*got[0].Flags)[i].Description, want_flags[i].description);
    EXPECT_EQ((*got[0].Flags)[i].HasValue, want_flags[i].has_value);
    EXPECT_FALSE((*got[0].Flags)[i].Hidden);
  }
  // No alias gives an empty one; no flags give an unfilled list, which the host reads as null.
  EXPECT_EQ(got[1].Name, "a");
  EXPECT_EQ(got[1].Alias, "");
  EXPECT_FALSE(got[1].Flags.has_value());
  EXPECT_EQ(got[2].Name, "c");
}

TEST(Conversion, TheNamespaceAndEveryCommandUnderIt) {
  // Stops the test unless there is exactly one entry, because the lines after it index the first.
  ASSERT_EQ(Namespaces().size(), 1u);
  EXPECT_EQ(Namespaces()[0].ParentName, "");
  EXPECT_EQ(Namespaces()[0].Name, "vx-ng");
  EXPECT_FALSE(Namespaces()[0].Aliases.has_value());
  EXPECT_EQ(Namespaces()[0].Description, "Manage Nimbrel next generation Velmora (Beta)");

  const auto commands = GetPluginCommands();
  ASSERT_EQ(commands.size(), Commands().size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].Namespace, "vx-ng");
    EXPECT_EQ(commands[i].Name, Commands()[i].name);
  }
}

}  // namespace
}  // namespace plugin::metadata
