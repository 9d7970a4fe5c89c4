#include "sdk/cirrane/configuration/core_config/repository.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config_files.h"

namespace sdk::cirrane::configuration::core_config {
namespace {

namespace fs = std::filesystem;
using testing::ConfigFiles;

// {"email":"ann@example.com"} and {"email":"e@f",...} as stored tokens.
const std::string kIAMToken = "Bearer h.eyJlbWFpbCI6ImFubkBleGFtcGxlLmNvbSJ9.s";
const std::string kIAMTokenWithoutEmail = "Bearer h.eyJpYW1faWQiOiJpIn0.s";
const std::string kUAAToken =
    "bearer h.eyJ1c2VyX25hbWUiOiJ1biIsImVtYWlsIjoiZUBmIiwidXNlcl9pZCI6IjQyIn0.s";

TEST(Repository, LoginAndEmailConsultTheCFFileOnlyAsAFallback) {
  struct Case {
    const char* name;
    std::string host_token;
    std::optional<std::string> cf_token;  // nullopt: no Cloud Foundry file
    bool want_logged_in;
    std::string want_email;
    bool want_cf_file;
  };
  const Case cases[] = {
      {"IAM token with e-mail", kIAMToken, std::nullopt, true, "ann@example.com", false},
      {"IAM token without e-mail", kIAMTokenWithoutEmail, kUAAToken, true, "e@f", true},
      {"CF token only", "", kUAAToken, true, "e@f", true},
      {"neither", "", std::nullopt, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFiles files;
    files.WriteHost("{\"IAMToken\":\"" + c.host_token + "\"}");
    if (c.cf_token) files.WriteCF("{\"ConfigVersion\":3,\"AccessToken\":\"" + *c.cf_token + "\"}");
    auto repo = files.Open();
    EXPECT_EQ(repo->IsLoggedIn(), c.want_logged_in);
    EXPECT_EQ(repo->UserEmail(), c.want_email);
    EXPECT_EQ(fs::exists(files.cf()), c.want_cf_file);
  }
}

TEST(Repository, JoinedSettersWriteBothFiles) {
  ConfigFiles files;
  files.WriteHost(R"({"KavrinTargeted":true,"KavrinEnvID":"k","APIEndpoint":"a"})");
  files.WriteCF(R"({"ConfigVersion":3,"Target":"t","APIVersion":"2","AccessToken":"x"})");
  auto repo = files.Open();
  EXPECT_TRUE(repo->HasTargetedKavrin());
  EXPECT_FALSE(repo->HasTargetedPublicCF());
  repo->SetTrace("/tmp/trace.log");
  EXPECT_EQ(repo->Trace(), "/tmp/trace.log");
  EXPECT_NE(files.ReadCF().find("\"Trace\": \"/tmp/trace.log\""), std::string::npos);
  repo->UnsetAPI();
  repo->ClearSession();
  EXPECT_EQ(repo->APIEndpoint() + repo->KavrinEnvID() + repo->CFConfig().APIEndpoint() +
                repo->CFConfig().UAAToken(),
            "");
  EXPECT_FALSE(repo->cqConfig::HasTargetedKavrin());
  EXPECT_FALSE(repo->HasTargetedCF());

  // The token setters touch the host file only.
  ConfigFiles other;
  auto second = other.Open();
  second->SetIAMToken("Bearer t");
  EXPECT_FALSE(fs::exists(other.cf()));
}

// A run makes several repositories over one file, each loading it once: a token pair stored
// through one is what all of them serve and write from then on.
TEST(Repository, EveryRepositoryOfTheProcessTakesUpStoredTokens) {
  ConfigFiles files;
  files.WriteHost(R"({"IAMToken":"Bearer old","IAMRefreshToken":"r-old","Locale":"en_US"})");
  auto context = files.Open();
  auto lookup = files.Open();
  EXPECT_EQ(context->IAMToken(), "Bearer old");
  EXPECT_EQ(lookup->IAMRefreshToken(), "r-old");

  lookup->SetIAMToken("Bearer new");
  lookup->SetIAMRefreshToken("r-new");
  EXPECT_EQ(context->IAMToken(), "Bearer new");
  EXPECT_EQ(context->IAMRefreshToken(), "r-new");
  EXPECT_TRUE(context->IsLoggedIn());

  // The stale copy's writes keep the new pair, ordinary and raw alike.
  context->SetLocale("de_DE");
  EXPECT_NE(files.ReadHost().find("\"IAMRefreshToken\": \"r-new\""), std::string::npos);
  context->SetIAMToken("Bearer newer");
  EXPECT_NE(files.ReadHost().find("\"IAMRefreshToken\": \"r-new\""), std::string::npos);
  EXPECT_EQ(lookup->IAMToken(), "Bearer newer");
  EXPECT_EQ(lookup->Locale(), "en_US") << "only the tokens are shared";

  // One made later takes them up as well, whatever the file held.
  auto later = files.Open();
  EXPECT_EQ(later->IAMToken(), "Bearer newer");

  // Another file's repositories are not concerned.
  ConfigFiles other;
  other.WriteHost(R"({"IAMToken":"Bearer other"})");
  EXPECT_EQ(other.Open()->IAMToken(), "Bearer other");
}

TEST(Repository, FailuresGoToTheCallbackAndValuesStayInMemory) {
  ConfigFiles files;
  fs::create_directories(files.host());  // a folder where the host file should be
  auto repo = files.Open();
  EXPECT_EQ(repo->Locale(), "");
  ASSERT_EQ(files.errors.size(), 1u);
  EXPECT_EQ(files.errors[0], "open " + files.host().string() + ": is a directory");
  repo->SetLocale("de_DE");
  EXPECT_EQ(repo->Locale(), "de_DE");
  EXPECT_EQ(files.errors.size(), 2u) << "the load is not retried; the failed save is reported";
  EXPECT_NE(files.ReadCF().find("\"Locale\": \"de_DE\""), std::string::npos);
}

}  // namespace
}  // namespace sdk::cirrane::configuration::core_config
