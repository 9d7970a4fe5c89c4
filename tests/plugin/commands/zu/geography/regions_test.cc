// regions and region, run whole against a scripted API.
#include "plugin/commands/zu/geography/regions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/i18n/scoped_locale.h"
#include "support/catalogue.h"

namespace plugin::commands::zu::geography {
namespace {

using support::kAsUser;

// The second region is unavailable, so the table test also proves that the list doesn't filter by
// status. Neither record has an href, which is why the JSON is expected to show an empty one.
constexpr char kRegions[] =
    R"({"regions":[{"name":"region-a","endpoint":"https://a.example","status":"available"},)"
    R"({"name":"region-b","endpoint":"https://b.example","status":"unavailable"}]})";

class RegionsTest : public support::CommandTest {};

TEST_F(RegionsTest, TheListIsOneTableOrTheArrayItselfInJSON) {
  server.On("GET", "/v1/regions").Reply(200, kRegions);
  // The extra word must be neither refused nor sent: the output and the target below are those of
  // a plain regions.
  auto table = Run({"regions", "extra"});
  EXPECT_EQ(table.out, "Listing regions" + kAsUser +
                           "Name       Endpoint            Status   \n"
                           "region-a   https://a.example   available   \n"
                           "region-b   https://b.example   unavailable   \n");
  EXPECT_EQ(table.code, 0);
  // This run sends its own request and gets the same scripted reply again. Its output must open
  // with the bracket, so no "Listing regions" line may come before the JSON.
  auto json = Run({"regions", "--json"});
  EXPECT_TRUE(
      json.out.starts_with("[\n    {\n        \"endpoint\": \"https://a.example\",\n"
                           "        \"href\": \"\",\n        \"name\": \"region-a\",\n"))
      << json.out;
  EXPECT_TRUE(json.out.ends_with("    }\n]")) << json.out;
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/regions?version=2019-01-01",
                                                 "GET /v1/regions?version=2019-01-01"}));
}

TEST_F(RegionsTest, RegionShowsTheFirstArgumentAndIgnoresTheRest) {
  server.On("GET", "/v1/regions/region-a")
      .Reply(200, R"({"name":"region-a","endpoint":"https://a.example","status":"available"})");
  auto r = Run({"region", "region-a", "extra"});
  // The blank line is the empty heading row. "Endpoint" is the longest label at 8 characters, so
  // the label column takes 8 + 3 = 11, and the empty second heading adds its own 3 spaces, 14 in
  // all.
  EXPECT_EQ(r.out, "Getting region region-a" + kAsUser +
                       "              \n"
                       "Name       region-a   \n"
                       "Endpoint   https://a.example   \n"
                       "Status     available   \n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/regions/region-a?version=2019-01-01"}));
}

TEST_F(RegionsTest, Failures) {
  server.On("GET", "/v1/regions/nowhere")
      .Reply(404, R"({"errors":[{"message":"Region not found"}]})");
  auto none = Run({"region"});
  EXPECT_EQ(none.out, "FAILED\nregion name is required\n\n");
  EXPECT_EQ(none.code, 1);
  auto missing = Run({"region", "nowhere", "--json"});
  // The message of an error document ends in its own line break and the failure text adds two
  // more, hence three here but two after the missing name above.
  EXPECT_EQ(missing.out, "FAILED\nRegion not found\n\n\n");
  EXPECT_EQ(missing.err, "");
  EXPECT_EQ(missing.code, 1);
  // The run without a name is refused before anything is sent, so the one request is the lookup of
  // "nowhere".
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The labels are translated once for every table of a run, and anew for a run in another locale.
TEST_F(RegionsTest, TheLabelsSpeakTheLocaleOfEachRun) {
  server.On("GET", "/v1/regions").Reply(200, kRegions);
  const std::string german = support::SourceText("plugin/i18n/resources", "de_DE", "Endpoint");
  // If the German label equalled the English one, the check under de_DE would pass without any
  // translation, so the test stops here.
  ASSERT_NE(german, "Endpoint");
  // Cuts the second line out of the output: it starts after the line break that ends the progress
  // line and runs up to the next one.
  const auto header = [&] {
    const std::string out = Run({"regions"}).out;
    const std::size_t start = out.find('\n') + 1;
    return out.substr(start, out.find('\n', start) - start);
  };
  EXPECT_EQ(header(), "Name       Endpoint            Status   ");
  {
    support::ScopedLocale locale("de_DE");
    EXPECT_TRUE(header().starts_with("Name       " + german + " ")) << header();
  }
  // The English header must return once the locale's scope has ended; labels kept from the German
  // run would show up here.
  EXPECT_EQ(header(), "Name       Endpoint            Status   ");
}

}  // namespace
}  // namespace plugin::commands::zu::geography
