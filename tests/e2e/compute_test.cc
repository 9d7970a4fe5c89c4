// The built plug-in runs the image and key commands against a scripted API on 127.0.0.1, as the
// host would start it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"

namespace {

using e2e::kAsUser;
using e2e::Targets;

TEST(ComputeCommands, ThreePagesOfImagesAreOneTableAndTheirJSONOneArray) {
  support::FakeServer api;
  e2e::ServeThreePages(api, "/v1/images", [](int n, const std::string& next) {
    const std::string id = "i" + std::to_string(n);
    return R"({"images":[{"id":")" + id + R"(","name":"n-)" + id + R"(","created_at":")" +
           e2e::HoursAgo(3) + R"(","status":"available"}])" +
           (next.empty() ? "" : R"(,"next":{"href":")" + next + R"("})") + "}";
  });
  e2e::ApiHome home(api);
  auto table = home.Run({"images"});
  EXPECT_EQ(table.out,
            std::string("Listing images") + kAsUser +
                "ID   Name   Format   OS   Arch   Created       Status      Visibility   \n"
                "i1   n-i1   -        -           3 hours ago   available      \n"
                "i2   n-i2   -        -           3 hours ago   available      \n"
                "i3   n-i3   -        -           3 hours ago   available      \n");
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.exit_code, 0);

  e2e::ExpectArrayHolding(home.Run({"images", "--json"}), {"i1", "i2", "i3"});
  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[1].target, "/v1/images?start=t2&version=2019-01-01");
  EXPECT_EQ(requests[0].Header("Authorization"), e2e::kToken);
}

TEST(ComputeCommands, AnAPIErrorDocumentAndAWrongArgumentCount) {
  support::FakeServer api;
  api.On("GET", "/v1/images/gone")
      .Reply(404, R"({"errors":[{"code":"not_found","message":"Image not found"}]})");
  e2e::ApiHome home(api);
  auto missing = home.Run({"image", "gone"});
  EXPECT_EQ(missing.out,
            std::string("Getting image gone") + kAsUser + "FAILED\nImage not found\n\n\n");
  EXPECT_EQ(missing.exit_code, 1);
  auto wrong = home.Run({"key", "a", "b"});
  EXPECT_EQ(wrong.out, "FAILED\nkey id is required\n\n");
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_EQ(Targets(api), (std::vector<std::string>{"GET /v1/images/gone?version=2019-01-01"}));
}

TEST(ComputeCommands, AnEmptyKeyListAndAKeyImportedFromAFile) {
  support::FakeServer api;
  api.On("GET", "/v1/keys").Reply(200, R"({"keys":[]})");
  api.On("POST", "/v1/keys")
      .Reply(201, R"({"id":"k1","name":"laptop","type":"rsa","length":2048,)"
                  R"("fingerprint":"SHA256:abc","public_key":"ssh-rsa AAAA me\n"})");
  e2e::ApiHome home(api);
  auto empty = home.Run({"keys"});
  EXPECT_EQ(empty.out,
            std::string("Listing keys") + kAsUser +
                "ID   Name   Type   Length   FingerPrint   Created   Resource Group   \n");
  EXPECT_EQ(home.Run({"keys", "--json"}).out, "[]");

  support::WriteFile(home.path() / "id_rsa.pub", "ssh-rsa AAAA me\n");
  auto created = home.Run({"key-create", "laptop", "@" + (home.path() / "id_rsa.pub").string()});
  EXPECT_EQ(created.exit_code, 0) << created.out << created.err;
  EXPECT_TRUE(created.out.starts_with(std::string("Creating key laptop in resource group Default") +
                                      kAsUser))
      << created.out;
  // The file's closing line feed spreads the key's cell over a second, empty line.
  EXPECT_NE(
      created.out.find("\nKey              ssh-rsa AAAA me   \n                    \nCreated"),
      std::string::npos)
      << created.out;
  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].body,
            R"({"name":"laptop","public_key":"ssh-rsa AAAA me\n","resource_group":{"id":"rg-1"}})");
}

TEST(ComputeCommands, ADeclinedAndAForcedKeyDelete) {
  support::FakeServer api;
  api.On("DELETE", "/v1/keys/k1").Reply(204);
  e2e::ApiHome home(api);
  auto declined = home.Run({"key-delete", "k1"}, "n\n");
  EXPECT_EQ(declined.out, "This will delete key k1 and cannot be undone. Continue?> n\nAborted.\n");
  EXPECT_EQ(declined.exit_code, 0);
  EXPECT_TRUE(api.Requests().empty());

  auto forced = home.Run({"key-delete", "k1", "-f"});
  EXPECT_EQ(forced.out, std::string("Deleting key k1") + kAsUser + "OK\nKey k1 is deleted.\n");
  EXPECT_EQ(forced.exit_code, 0);
  EXPECT_EQ(Targets(api), (std::vector<std::string>{"DELETE /v1/keys/k1?version=2019-01-01"}));
}

TEST(ComputeCommands, TheKeyListsResourceGroupFilterReachesTheQueryOfEveryPage) {
  e2e::ExpectFiltersOnEveryPage({{{"keys", "--resource-group-id", "rg-2"},
                                  "/v1/keys",
                                  "keys",
                                  "resource_group.id=rg-2&version=2019-01-01"}});
}

}  // namespace
