// instance-profiles and instance-profile, run whole against a scripted API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/instances.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// Both commands only read, so the tests are about paging, column order and errors.
class InstanceProfilesTest : public support::CommandTest {};

TEST_F(InstanceProfilesTest, TheListIgnoresArgumentsAndJoinsItsPages) {
  // The next link names another host, yet the second request still arrives at this server: only
  // the start value t2 is taken from it. A page without next ends the loop, which leaves the third
  // reply for the --json run below.
  server.On("GET", "/v1/instance/profiles")
      .Reply(200, R"({"profiles":[{"name":"bc1-2x8","family":"balanced","crn":"c"}],)"
                  R"("next":{"href":"https://elsewhere/v1/instance/profiles?start=t2"}})")
      .Reply(200, R"({"profiles":[{"name":"cx1-2x4"}]})")
      .Reply(200, R"({"profiles":[]})");
  auto r = Run({"instance-profiles", "stray"});
  EXPECT_EQ(r.out, "Listing server profiles" + kAsUser +
                       "Name      Family   \n"
                       "bc1-2x8   balanced   \n"
                       "cx1-2x4      \n");
  EXPECT_EQ(r.code, 0);
  // Must come before the --json run, which would add a third request.
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/instance/profiles?version=2019-01-01",
                                      "GET /v1/instance/profiles?start=t2&version=2019-01-01"}));
  auto empty = Run({"instance-profiles", "--json"});
  EXPECT_EQ(empty.out, "[]");
  EXPECT_EQ(empty.code, 0);
}

// The table puts the name first although the answer starts with family, and href is not shown. The
// same path then answers 404, where --json still gives a plain FAILED and exit code 1.
TEST_F(InstanceProfilesTest, AProfileIsTwoRowsNameFirst) {
  server.On("GET", "/v1/instance/profiles/bc1-2x8")
      .Reply(200, R"({"family":"balanced","name":"bc1-2x8","href":"h"})")
      .Reply(404, R"({"errors":[{"message":"no such profile"}]})");
  auto r = Run({"instance-profile", "bc1-2x8"});
  EXPECT_EQ(r.out, "Getting server profile bc1-2x8" + kAsUser +
                       "            \n"
                       "Name     bc1-2x8   \n"
                       "Family   balanced   \n");
  EXPECT_EQ(r.code, 0);
  auto missing = Run({"instance-profile", "bc1-2x8", "--json"});
  EXPECT_EQ(missing.out, "FAILED\nno such profile\n\n\n");
  EXPECT_EQ(missing.code, 1);
  ExpectRefusals({
      {{"instance-profile"}, "FAILED\nprofile name is required.\n\n"},
      {{"instance-profile", "a", "b"}, "FAILED\nprofile name is required.\n\n"},
  });
}

}  // namespace
}  // namespace plugin::commands::zu::compute
