/*
 * Compares the whole output of AlignColumns with the text wanted for small inputs. A tab ends a
 * cell, which is padded to the widest cell of its column among adjacent lines that have that
 * column, plus two spaces.
 */
#include "platform/cli/columns.h"

#include <gtest/gtest.h>

namespace platform::cli {
namespace {

TEST(AlignColumns, PadsEachRunOfTabbedLines) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  // In "two columns" the widest first cell is "xx", so each fills 2 + 2 = 4 characters: "a" gets
  // three spaces, "xx" two.
  const Case cases[] = {
      {"no tabs", "NAME:\n   x\n", "NAME:\n   x\n"},
      {"one column", "   --json\tFormat output in JSON\n", "   --json  Format output in JSON\n"},
      {"widest cell plus two", "a\tb\nccc\td\n", "a    b\nccc  d\n"},
      {"a line without tab ends the run", "a\tb\nx\nccc\td", "a  b\nx\nccc  d"},
      {"an empty line ends the run", "a\tb\n\nccc\td\n", "a  b\n\nccc  d\n"},
      {"two columns", "a\tb\tc\nxx\ty\tz", "a   b  c\nxx  y  z"},
      {"inner column run is shorter", "a\tb\tc\naa\td\n", "a   b  c\naa  d\n"},
      {"empty cell", "\tx\nlong\ty", "      x\nlong  y"},
      {"counted in characters", "日本\tx\nab\ty\n", "日本  x\nab  y\n"},
      {"trailing cell not padded", "a\tlong text\nbb\tx", "a   long text\nbb  x"},
      {"tab at the end of a line", "a\t\nbbb\t\n", "a    \nbbb  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AlignColumns(c.in), c.want);
  }
}

}  // namespace
}  // namespace platform::cli
