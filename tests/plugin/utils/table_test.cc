// The detail table's rows, as the handlers whose rows do not fit a fixed list add them.
#include "plugin/utils/table.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace plugin::utils {
namespace {

TEST(DetailTable, ASeriesLabelsItsFirstRowOnlyAndNoValuesAddNoRow) {
  support::ColorEnv colors("false");
  support::FakeUi ui;
  DetailTable table;
  table.Add("A", "1");
  table.AddSeries("Many", {"x", "y\x1b"});
  table.AddSeries("None", {});
  table.Add("B", "2");
  table.Print(ui.ui());
  EXPECT_EQ(ui.out(),
            "          \n"
            "A      1   \n"
            "Many   x   \n"
            "       y\\x1b   \n"
            "B      2   \n");
}

}  // namespace
}  // namespace plugin::utils
