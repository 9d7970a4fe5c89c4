// zones and zone, run whole against a scripted API.
#include "plugin/commands/zu/geography/zones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"

namespace plugin::commands::zu::geography {
namespace {

using support::kAsUser;

class ZonesTest : public support::CommandTest {};

// Zone z2 comes without a region object. Its cell must be a dash, even though the region is known
// from the command line: the column shows what the API answered, not the argument.
TEST_F(ZonesTest, TheListShowsEachZonesRegionOrADash) {
  server.On("GET", "/v1/regions/region-a/zones")
      .Reply(200, R"({"zones":[{"name":"region-a-1","region":{"name":"region-a"},)"
                  R"("status":"available"},{"name":"z2","status":"impaired"}]})");
  auto r = Run({"zones", "region-a"});
  EXPECT_EQ(r.out, "Listing zones in region region-a" + kAsUser +
                       "Name         Region     Status   \n"
                       "region-a-1   region-a   available   \n"
                       "z2           -          impaired   \n");
  EXPECT_EQ(r.code, 0);
  auto json = Run({"zones", "region-a", "--json"});
  // "name" must be the first key. An empty href, as the regions JSON has, would come before it.
  EXPECT_TRUE(json.out.starts_with("[\n    {\n        \"name\": \"region-a-1\",\n")) << json.out;
}

TEST_F(ZonesTest, ZoneShowsNameRegionAndStatus) {
  // The region is the first argument and the zone the second; swapping them would ask for a path
  // that isn't scripted here.
  server.On("GET", "/v1/regions/region-a/zones/z2")
      .Reply(200, R"({"name":"z2","status":"impaired"})");
  auto r = Run({"zone", "region-a", "z2"});
  EXPECT_EQ(r.out, "Getting zones z2 in region region-a" + kAsUser +
                       "            \n"
                       "Name     z2   \n"
                       "Region   -   \n"
                       "Status   impaired   \n");
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/regions/region-a/zones/z2?version=2019-01-01"}));
}

TEST_F(ZonesTest, ArgumentCountsAreExactAndSendNothingWhenWrong) {
  // Unlike regions, which ignores extra words, these commands refuse both too few and too many
  // arguments with the same message. In the last case --json isn't counted as an argument, and the
  // refusal stays plain text.
  ExpectRefusals({
      {{"zones"}, "FAILED\nregion name is required\n\n"},
      {{"zones", "a", "b"}, "FAILED\nregion name is required\n\n"},
      {{"zone", "a"}, "FAILED\nregion name and zone name are required\n\n"},
      {{"zone", "a", "b", "c", "--json"}, "FAILED\nregion name and zone name are required\n\n"},
  });
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace plugin::commands::zu::geography
