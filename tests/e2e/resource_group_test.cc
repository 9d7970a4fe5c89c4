// A command that names its resource group: the built binary looks the group up at the loopback
// resource manager and creates the resource in it through the loopback API.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_server.h"
#include "support/run.h"

namespace {

TEST(ResourceGroup, KeyCreateTakesTheIDOfTheGroupItNames) {
  support::FakeServer rm, api;
  rm.On("GET", "/v1/resource_groups")
      .Reply(200,
             R"({"next_url":"","resources":[{"id":"g7","name":"dev"},{"id":"g8","name":"Dev"}]})");
  api.On("POST", "/v1/keys")
      .Reply(201, R"({"id":"k1","name":"k","resource_group":{"id":"g7"},"type":"rsa"})");

  support::TempHome home;
  home.env["NIMBREL_CLI"] = "nimbrel";
  home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
  home.env["NIMBREL_CONFIG_HOME"] = (home.path() / "cfg").string();
  home.env["NIMBREL_VX_NG_API_ENDPOINT"] = api.URL();
  home.env["RESOURCE_MANAGER_ENDPOINT"] = rm.URL();
  support::WriteFile(home.path() / "cfg" / "config.json",
                     R"({"IAMToken":"Bearer t","CloudType":"public","Region":"us-south",)"
                     R"("Account":{"GUID":"acc1","Name":"A","Owner":"o"}})");

  const auto r = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const auto looked_up = rm.Requests();
  ASSERT_EQ(looked_up.size(), 1u);
  EXPECT_EQ(looked_up[0].target, "/v1/resource_groups?account_id=acc1");
  EXPECT_EQ(looked_up[0].Header("Authorization"), "Bearer t");
  const auto created = api.Requests();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_NE(created[0].body.find(R"("resource_group":{"id":"g7"})"), std::string::npos)
      << created[0].body;
}

}  // namespace
