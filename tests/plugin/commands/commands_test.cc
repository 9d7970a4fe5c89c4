#include "plugin/commands/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plugin/metadata/metadata.h"

namespace plugin::commands {
namespace {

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

}  // namespace
}  // namespace plugin::commands
