/*
 * Checks how a table pads, colours and writes its headers and rows. PrintOnce builds a table from
 * a case, prints it once and returns the text, and RunCases repeats that under a fixed colour
 * setting. The last test keeps one table across several prints, because the printed header and the
 * column widths carry over from one Print to the next.
 */
#include "sdk/cirrane/terminal/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/cirrane/terminal/color.h"
#include "support/fake_ui.h"

namespace sdk::cirrane::terminal {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
  const char* name;
  std::vector<std::string> headers;
  Rows rows;
  std::string want;
};

std::string PrintOnce(const Case& c) {
  // Declared before the table, which writes to it, so that it outlives the table.
  support::BufferWriter out;
  auto table = NewTable(out, c.headers);
  for (const auto& row : c.rows) table->Add(row);
  table->Print();
  // A whole table has to reach the writer in a single call, however many rows it has.
  EXPECT_LE(out.writes(), 1u);
  return out.str();
}

void RunCases(const char* colour, const std::vector<Case>& cases) {
  support::ColorEnv env(colour);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintOnce(c), c.want);
  }
}

TEST(PrintableTable, AlignsColumnsByDisplayWidth) {
  // A cell is filled up to the widest cell of its column, then followed by three spaces. "ID"
  // above "r-1" gets 1 + 3 = 4 spaces; the last column gets just the three. Width means terminal
  // columns: 漢字 counts 4, like "Name", and colour sequences count nothing. A line break inside a
  // cell starts another output row whose other cells are blank.
  RunCases("false",
           {
               {"one row", {"ID", "Name"}, {{"r-1", "alpha"}}, "ID    Name   \nr-1   alpha   \n"},
               {"empty headers of a detail view",
                {"", ""},
                {{"ID", "x"}, {"Name", "yy"}},
                "          \nID     x   \nName   yy   \n"},
               {"multi-line cell spreads over rows",
                {"A", "B"},
                {{"k", "a\nbb"}},
                "A   B   \nk   a   \n    bb   \n"},
               {"multi-line first cell",
                {"Key", "Value"},
                {{"x\nlonger", "1"}},
                "Key      Value   \nx        1   \nlonger      \n"},
               {"wide characters count two columns",
                {"Name", "Zone"},
                {{"漢字", "z1"}, {"ab", "z2"}},
                "Name   Zone   \n漢字   z1   \nab     z2   \n"},
               {"japanese and ascii mixed",
                {"名前", "ID"},
                {{"テスト-1", "a"}, {"x", "b"}},
                "名前       ID   \nテスト-1   a   \nx          b   \n"},
               {"coloured cell counts only visible characters",
                {"ID", "Name"},
                {{"\x1b[33;1mab\x1b[0m", "x"}, {"abcd", "y"}},
                "ID     Name   \n\x1b[33;1mab\x1b[0m     x   \nabcd   y   \n"},
               {"invalid byte counts one column",
                {"ID", "N"},
                {{"a\xff", "1"}},
                "ID   N   \na\xff   1   \n"},
               {"last column is never padded",
                {"A", "B"},
                {{"1", "long value"}, {"2", ""}},
                "A   B   \n1   long value   \n2      \n"},
               {"fewer cells than headers", {"A", "B", "C"}, {{"1"}}, "A   B   C   \n1   \n"},
               {"more cells than headers print unpadded",
                {"A"},
                {{"1", "extra"}},
                "A   \n1   extra   \n"},
               {"no cells adds nothing", {"A", "B"}, {{}}, "A   B   \n"},
               {"no headers", {}, {}, "\n"},
           });
}

TEST(PrintableTable, ColoursHeadersAndFirstCellsBeforePadding) {
  // Padding follows the reset sequence and is worked out from the visible text: 漢 takes 2 of the 4
  // columns of "Name", so 2 + 3 = 5 spaces come after it.
  RunCases("true", {
                       {"one row",
                        {"ID", "Name"},
                        {{"r-1", "alpha"}},
                        "\x1b[1mID\x1b[0m    \x1b[1mName\x1b[0m   \n"
                        "\x1b[36;1mr-1\x1b[0m   alpha   \n"},
                       {"wide characters",
                        {"Name", "Zone"},
                        {{"漢", "z1"}},
                        "\x1b[1mName\x1b[0m   \x1b[1mZone\x1b[0m   \n"
                        "\x1b[36;1m漢\x1b[0m     z1   \n"},
                   });
}

TEST(PrintableTable, PrintsTheHeaderOnceAndKeepsWidthsAcrossPrints) {
  support::ColorEnv env("false");
  support::BufferWriter out;
  auto table = NewTable(out, {"ID", "Name"});
  table->Print();
  EXPECT_EQ(out.str(), "ID   Name   \n");
  // The buffer is not cleared before this call, so equal text means that a second print without
  // new rows adds nothing.
  table->Print();
  EXPECT_EQ(out.str(), "ID   Name   \n");

  out.Clear();
  table->Add({"long-id", "a"});
  table->Print();
  // Neither the header nor anything printed before appears again; just the added row is written.
  EXPECT_EQ(out.str(), "long-id   a   \n");

  out.Clear();
  table->Add({"x", "b"});
  table->Print();
  // "x" is still filled to the 7 columns of "long-id", giving 6 + 3 = 9 spaces, although that row
  // went out in an earlier print.
  EXPECT_EQ(out.str(), "x         b   \n");
}

}  // namespace
}  // namespace sdk::cirrane::terminal
