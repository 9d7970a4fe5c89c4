/*
 * Checks the table cells for a floating IP's target and for a zone. A target with a primary
 * address counts as an interface, one without as a gateway, and a dash stands for no target.
 */
#include "plugin/utils/network_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace plugin::utils {
namespace {

TEST(NetworkCells, TheTargetTypeTellsAnInterfaceFromAGatewayAndNoTarget) {
  struct Case {
    const char* name;
    std::optional<models::FloatingIPTarget> target;
    std::string want_type, want_with_address;
  };
  const Case cases[] = {
      {"an interface", models::FloatingIPTarget{.ID = "n", .PrimaryIPV4Address = "10.0.0.5"},
       "intf", "intf (10.0.0.5)"},
      {"a gateway", models::FloatingIPTarget{.ID = "g"}, "gw", "gw"},
      {"no target", std::nullopt, "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const models::FloatingIP ip{.Target = c.target};
    EXPECT_EQ(TargetType(ip), c.want_type);
    EXPECT_EQ(TargetTypeWithAddress(ip), c.want_with_address);
  }
  EXPECT_EQ(ZoneName(models::InlineZone{.Name = "us-south-1"}), "us-south-1");
  // A zone without a name gives an empty cell; only a missing zone gives the dash.
  EXPECT_EQ(ZoneName(models::InlineZone{}), "");
  EXPECT_EQ(ZoneName(std::nullopt), "-");
}

}  // namespace
}  // namespace plugin::utils
