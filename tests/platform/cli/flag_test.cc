/*
 * Checks what a Flag derives from its comma-separated name text: the list of names, the match of a
 * single name, and the help line, where a tab parts names from usage.
 */
#include "platform/cli/flag.h"

#include <gtest/gtest.h>

namespace platform::cli {
namespace {

TEST(Flag, NamesAndOneLineHelp) {
  struct Case {
    Flag flag;
    std::vector<std::string> names;
    std::string help;
  };
  // Blanks around names are dropped and their order is kept: " f ,force " gives "-f, --force", one
  // dash for a single letter.
  const Case cases[] = {
      {BoolFlag("json", "Format output in JSON"), {"json"}, "--json\tFormat output in JSON"},
      {BoolFlag("force, f", "Force"), {"force", "f"}, "--force, -f\tForce"},
      {BoolFlag(" f ,force ", "x"), {"f", "force"}, "-f, --force\tx"},
      {StringFlag("zone", "Zone 100%"), {"zone"}, "--zone value\tZone 100%"},
      {StringFlag("name, n", "New name"), {"name", "n"}, "--name value, -n value\tNew name"},
      {Int64Flag("bandwidth", "Bandwidth"),
       {"bandwidth"},
       "--bandwidth value\tBandwidth (default: 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag.name);
    EXPECT_EQ(c.flag.Names(), c.names);
    EXPECT_EQ(c.flag.HelpText(), c.help);
    for (const std::string& name : c.names) EXPECT_TRUE(c.flag.HasName(name));
    // A lone name equals the whole text, so HasName must accept it there.
    if (c.names.size() > 1) {
      EXPECT_FALSE(c.flag.HasName(c.flag.name));  // the joined text is no name
    }
  }
}

}  // namespace
}  // namespace platform::cli
