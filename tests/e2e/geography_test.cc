// The built plug-in runs the region and zone commands against a scripted API on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "e2e/api_home.h"

namespace {

using e2e::kAsUser;

// Each test scripts the API's replies first, then opens a home around that server, runs commands
// in it and compares what they print. Texts are compared byte for byte, so column padding and
// trailing blanks belong to the result. In the first test one server answers several runs, and its
// count of requests shows how many of them reached the API.
TEST(GeographyCommands, RegionsZonesAndTheirFailures) {
  support::FakeServer api;
  api.On("GET", "/v1/regions")
      .Reply(200,
             R"({"regions":[{"name":"region-a","endpoint":"https://a","status":"available"}]})");
  api.On("GET", "/v1/regions/region-a/zones")
      .Reply(200, R"({"zones":[{"name":"region-a-1","region":{"name":"region-a"},)"
                  R"("status":"available"}]})");
  api.On("GET", "/v1/regions/nowhere/zones/z1")
      .Reply(404, R"({"errors":[{"message":"Region not found"}]})");
  e2e::ApiHome home(api);

  auto regions = home.Run({"regions"});
  // Each column but the last is padded to its widest cell plus three blanks: "region-a" has 8
  // characters, so "Name" fills 11. The last column gets just the three blanks.
  EXPECT_EQ(regions.out, std::string("Listing regions") + kAsUser +
                             "Name       Endpoint    Status   \n"
                             "region-a   https://a   available   \n");
  EXPECT_EQ(regions.exit_code, 0);

  auto zones = home.Run({"zones", "region-a", "--json"});
  EXPECT_EQ(zones.out,
            "[\n    {\n        \"name\": \"region-a-1\",\n        \"region\": {\n"
            "            \"name\": \"region-a\"\n        },\n        \"status\": \"available\"\n"
            "    }\n]");

  auto wrong = home.Run({"zone", "region-a"});
  EXPECT_EQ(wrong.out, "FAILED\nregion name and zone name are required\n\n");
  EXPECT_EQ(wrong.exit_code, 1);

  auto missing = home.Run({"zone", "nowhere", "z1"});
  EXPECT_EQ(missing.out, std::string("Getting zones z1 in region nowhere") + kAsUser +
                             "FAILED\nRegion not found\n\n\n");
  EXPECT_EQ(missing.exit_code, 1);
  // Four runs leave three requests: the one without a zone name fails on its arguments before it
  // asks the API.
  EXPECT_EQ(api.Requests().size(), 3u);
}

TEST(GeographyCommands, LabelsAndLinesSpeakTheConfiguredLocale) {
  support::FakeServer api;
  api.On("GET", "/v1/regions/region-a")
      .Reply(200, R"({"name":"region-a","endpoint":"https://a","status":"available"})");
  e2e::ApiHome home(api, "de_DE");
  auto r = home.Run({"region", "region-a"});
  // The label "Endpunkt" is translated, while the value "available" stays as the API sent it.
  EXPECT_EQ(r.out,
            "Region region-a wird unter dem Konto ACME als Benutzer user@example.com abgerufen...\n"
            "              \n"
            "Name       region-a   \n"
            "Endpunkt   https://a   \n"
            "Status     available   \n");
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
