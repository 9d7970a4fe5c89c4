// The resource-group lookup as a command reaches it: GetResourceGroupID on a command line of the
// catalogue, with the real lookup against a loopback resource manager and IAM service, over a
// host file of its own (NIMBREL_CONFIG_HOME).
#include "plugin/api/resource_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base64/base64.h"
#include "plugin/api/http/http.h"
#include "plugin/i18n/scoped_locale.h"
#include "plugin/metadata/metadata.h"
#include "plugin/utils/utils.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/cirrane/trace/trace.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin_context.h"
#include "support/fake_context.h"
#include "support/fake_server.h"
#include "support/fake_ui.h"
#include "support/iam_client_secret.h"
#include "support/process_state.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace plugin::api {
namespace {

using support::Answer;
using support::FakeServer;
using support::RecordedRequest;

constexpr char kCollection[] = "/v1/resource_groups";
// The type and the access token are stored joined by a blank, so this answer turns into `Bearer
// NEWTOKEN` in the host file.
constexpr char kNewTokens[] =
    R"({"access_token":"NEWTOKEN","refresh_token":"REFRESH2","token_type":"Bearer"})";

// The values are pasted in without JSON escaping, so callers must pass text without quotes or
// backslashes.
std::string Group(const std::string& id, const std::string& name) {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","account_id":"acc 1","state":"ACTIVE"})";
}

// A page of groups; `next` is "" on the last.
std::string Page(const std::string& next, const std::vector<std::string>& groups) {
  std::string items;
  // The comma goes before each group except the first, which is recognised by `items` still being
  // empty.
  for (const std::string& group : groups) items += (items.empty() ? "" : ",") + group;
  return R"({"next_url":")" + next + R"(","resources":[)" + items + "]}";
}

// Runs the lookup against two loopback servers, one for the resource manager and one for IAM, with
// a logged-in host file whose token pair is known.
class Lookup : public ::testing::Test {
 protected:
  Lookup() {
    sdk::i18n::InitAtStart();
    // `Zzz` is a key the program does not know, and it comes first although it sorts last. A
    // rewrite of the file therefore shows in the order of the keys, and a lost unknown key is
    // noticed too.
    host_text = R"({"Zzz":1,"Locale":"en_US","IAMEndpoint":")" + iam.URL() +
                R"(","IAMToken":"Bearer OLDTOKEN","IAMRefreshToken":"REFRESH1"})";
    support::WriteFile(host_file(), host_text);
    // The blank in the account's ID makes the escaping in the query visible, as `acc+1`.
    context.account.GUID = "acc 1";
  }
  std::filesystem::path host_file() const { return home.path() / "config.json"; }

  // GetResourceGroupID on `key-create k KEY --resource-group-name <name>`.
  platform::Result<utils::ResourceGroupChoice> Choose(const std::string& name) {
    // The command comes from the real catalogue, so the flag is parsed by the definition that
    // users get.
    const auto& commands = metadata::Commands();
    const auto create = std::find_if(commands.begin(), commands.end(),
                                     [](const auto& c) { return c.name == "key-create"; });
    EXPECT_NE(create, commands.end());
    auto line = platform::cli::ParseCommandLine(
        *create, {"k", "ssh-rsa AAAA", "--resource-group-name", name});
    EXPECT_TRUE(line) << line.error().message;
    auto got = utils::GetResourceGroupID(*line, ui.ui(), context);
    EXPECT_EQ(ui.out(), "");  // errors are the caller's to report
    return got;
  }

  // The order of these members matters: `env` takes its values from `rm` and `home`, which must
  // therefore be declared before it. The constructor's body runs after all of them and can put the
  // address of `iam` into the host file.
  FakeServer rm, iam;
  support::TempDir home;
  // `IAM_ENDPOINT` is unset so that the refresh goes to the address in the host file, and the
  // proxy variables are unset so that loopback requests go straight to the servers.
  support::ScopedEnv env{{"NIMBREL_CONFIG_HOME", home.path().string()},
                         {"RESOURCE_MANAGER_ENDPOINT", rm.URL()},
                         {"IAM_ENDPOINT", std::nullopt},
                         {"NIMBREL_HTTP_TIMEOUT", std::nullopt},
                         {"CIRRANE_HTTP_TIMEOUT", std::nullopt},
                         {"HTTP_PROXY", std::nullopt},
                         {"http_proxy", std::nullopt}};
  support::ColorEnv colors{"false"};
  support::ScopedLocale locale;
  std::string host_text;
  support::FakeContext context;
  support::FakeUi ui;
};

TEST_F(Lookup, FindsTheGroupOfThatExactNameAcrossPages) {
  // The escaped slash and the double slash are there to show that the next page's address is
  // requested as received, neither decoded nor tidied up. It has no host, so it is resolved
  // against the resource manager.
  const std::string second = std::string(kCollection) + "?account_id=acc+1&start=a%2Fb//c";
  rm.On("GET", kCollection).Handle([&](const RecordedRequest& r) {
    if (r.target == second) return Answer{.body = Page("", {Group("g1", "default")})};
    // Two near misses, one differing in letter case and one by a trailing blank. Neither may count
    // as `default`, so the match has to come from the second page.
    return Answer{.body = Page(second, {Group("g0", "Default"), Group("g2", "default ")})};
  });
  const auto got = Choose("default");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->ID, "g1");
  EXPECT_EQ(got->Name, "default");

  const auto sent = rm.Requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].target, std::string(kCollection) + "?account_id=acc+1");
  EXPECT_EQ(sent[1].target, second);
  for (const RecordedRequest& r : sent) {
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.Header("Authorization"), "Bearer OLDTOKEN");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    // The server reads the value without the blank it ends in.
    EXPECT_EQ(std::string(r.Header("User-Agent")) + " ", http::UserAgent());
    // The languages travel as separate header lines, which is why they are collected in a loop
    // here and not read with a single `Header` call.
    std::vector<std::string> languages;
    for (const auto& [name, value] : r.header) {
      if (name == "Accept-Language") languages.push_back(value);
    }
    EXPECT_EQ(languages, (std::vector<std::string>{"en-US", "en"}));
  }
  EXPECT_EQ(support::ReadFile(host_file()), host_text);  // nothing written without a refresh
}

TEST_F(Lookup, OutcomesOtherThanOneGroup) {
  struct Case {
    const char* name;
    std::vector<Answer> pages;  // in turn
    std::string want;
  };
  // A match on the first page does not end the search, because a second group of that name on a
  // later page must be reported as ambiguous. In the refused case the description joins the status
  // and the server's message: `403 not yours`.
  const Case cases[] = {
      {"none", {{.body = Page("", {Group("g0", "Default")})}}, "No resource group found"},
      {"two on one page",
       {{.body = Page("", {Group("g0", "dev"), Group("g1", "dev")})}},
       "Multiple resource groups found"},
      {"two on different pages",
       {{.body = Page("/v1/resource_groups?p=2", {Group("g0", "dev")})},
        {.body = Page("", {Group("g1", "dev")})}},
       "Multiple resource groups found"},
      {"refused",
       {{.status = 403, .body = R"({"message":"not yours"})"}},
       "Error response from server. Status code: 403; description: 403 not yours."},
      {"a page that cannot be read drops the earlier ones",
       {{.body = Page("/v1/resource_groups?p=2", {Group("g0", "dev")})}, {.body = "<html>"}},
       "Error parsing JSON: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case starts with no routes and no recorded requests, so the count at
    // the end belongs to this case alone.
    FakeServer rm_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    auto& route = rm_here.On("GET", kCollection);
    // Replies are queued in order, the first for the first request.
    for (const Answer& page : c.pages) route.Reply(page);
    const auto got = Choose("dev");
    ASSERT_FALSE(got);
    // Only the start is compared, which leaves the parser's own detail after `Error parsing JSON:
    // ` open.
    EXPECT_TRUE(got.error().message.starts_with(c.want)) << got.error().message;
    // Each page is fetched exactly once. For the 403 this means one request, with no second
    // attempt.
    EXPECT_EQ(rm_here.Requests().size(), c.pages.size());
  }
}

TEST_F(Lookup, AnEmptyAccountSendsNoQuery) {
  context.account.GUID = "";
  rm.On("GET", kCollection).Reply(200, Page("", {Group("g0", "dev")}));
  ASSERT_TRUE(Choose("dev"));
  // The target is the bare path: the parameter is left out altogether, not sent with an empty
  // value.
  EXPECT_EQ(rm.Requests().at(0).target, kCollection);
}

TEST_F(Lookup, A401IsRefreshedIntoTheHostFileOutsideTheTrace) {
  const std::string trace_file = (home.path() / "trace.log").string();
  // Wrapped in an optional so that tracing can be ended in the middle of the test, before the file
  // is read.
  std::optional<support::ScopedTraceLogger> tracing(std::in_place,
                                                    sdk::cirrane::trace::NewLogger(trace_file));
  // The first request is refused and the resend succeeds, so the lookup as a whole must succeed
  // with one refresh in between.
  rm.On("GET", kCollection).Reply(401).Reply(200, Page("", {Group("g7", "dev")}));
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);

  const auto got = Choose("dev");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->ID, "g7");
  EXPECT_EQ(rm.Requests().at(1).Header("Authorization"), "Bearer NEWTOKEN");
  EXPECT_EQ(iam.Requests().at(0).body,
            "grant_type=refresh_token&refresh_token=REFRESH1&response_type=cloud_iam");
  // The raw write: keys in ascending order, the unknown one kept.
  EXPECT_EQ(support::ReadFile(host_file()),
            "{\n  \"IAMEndpoint\": \"" + iam.URL() +
                "\",\n  \"IAMRefreshToken\": \"REFRESH2\",\n  \"IAMToken\": \"Bearer NEWTOKEN\",\n"
                "  \"Locale\": \"en_US\",\n  \"Zzz\": 1\n}");

  tracing.reset();  // closes the file
  const std::string trace = support::ReadFile(trace_file);
  // HTTP Basic sends the client's credentials in base64, so the trace is searched for the encoded
  // form; searching for the plain text would miss a leak.
  const std::string basic =
      platform::base64::Encode("cq:" + std::string(support::kTestIAMClientSecret));
  for (const std::string& secret : {std::string("OLDTOKEN"), std::string("NEWTOKEN"),
                                    std::string("REFRESH1"), std::string("REFRESH2"), basic}) {
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in\n" << trace;
  }
  // Two exchanges, the refused request and the resend; the refresh goes out untraced.
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (auto at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
    return n;
  };
  // The count of two shows that the header was traced with its value masked, not dropped from the
  // trace.
  EXPECT_EQ(count("Authorization: [PRIVATE DATA HIDDEN]"), 2u);
  EXPECT_EQ(count("\nREQUEST: ["), 2u);
  EXPECT_EQ(count("\nRESPONSE: ["), 2u);
  EXPECT_EQ(trace.find("/identity/token"), std::string::npos) << trace;
  // The trace keeps the blank at the end of the value, which is lost on the way to the server.
  EXPECT_NE(trace.find("User-Agent: " + http::UserAgent() + "\r\n"), std::string::npos);
}

TEST_F(Lookup, ARefusedRefreshTokenIsAnExpiredLogin) {
  rm.On("GET", kCollection).Reply(401);
  // An error from the IAM service is turned into the advice to log in again; the service's own
  // text `gone` does not reach the user.
  iam.On("POST", "/identity/token")
      .Reply(400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone"})");
  const auto got = Choose("dev");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message,
            "\nYour login state has expired. Use 'nimbrel login' to relogin and try again.\n");
  // A failed refresh leaves the file byte for byte as it was, old tokens included.
  EXPECT_EQ(support::ReadFile(host_file()), host_text);
}

// The lookup's repository refreshes; the context's own, loaded before, serves the new pair, so
// that the VPC API calls after the lookup do not refresh again with the spent refresh token.
TEST_F(Lookup, TheContextSeesThePairTheLookupStored) {
  auto real = sdk::plugin::createPluginContext(
      (home.path() / "plugins").string(),
      sdk::cirrane::configuration::core_config::NewCoreConfig(nullptr));
  // This read makes the context load the old pair before the lookup runs. Without it the checks at
  // the end could pass through a late first load, which would prove nothing about a reload.
  ASSERT_EQ(real->IAMToken(), "Bearer OLDTOKEN");
  rm.On("GET", kCollection).Reply(401).Reply(200, Page("", {Group("g7", "dev")}));
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);
  ASSERT_TRUE(Choose("dev"));
  EXPECT_EQ(real->IAMToken(), "Bearer NEWTOKEN");
  EXPECT_EQ(real->IAMRefreshToken(), "REFRESH2");
}

class ExitWithErrTest : public ::testing::Test {
 protected:
  // An emulated test binary cannot execute itself again: there the child is a fork.
  ExitWithErrTest() {
    // In the threadsafe style the child starts the binary anew and runs the test up to the
    // EXPECT_EXIT, so the statements before it are executed again in the child.
    GTEST_FLAG_SET(death_test_style, support::Emulated() ? "fast" : "threadsafe");
  }
  support::ColorEnv colors{"false"};
};

TEST_F(ExitWithErrTest, ReportsOnStandardErrorAndEndsTheProcess) {
  ExitWithErr(std::nullopt);  // returns
  // An error with an empty message ends the process without printing anything, not even the FAILED
  // line.
  EXPECT_EXIT(ExitWithErr(platform::MakeError("")), ::testing::ExitedWithCode(1), "^$");
  // The percent sign shows that the message is not used as a format string. An error that carries
  // no exit code of its own ends the process with 1.
  EXPECT_EXIT(ExitWithErr(platform::MakeError("100% wrong")), ::testing::ExitedWithCode(1),
              "^FAILED\n100% wrong\n\n$");
  // The exit code carried by the error, here 3, becomes that of the process.
  EXPECT_EXIT(ExitWithErr(platform::ExitError("x", 3)), ::testing::ExitedWithCode(3),
              "^FAILED\nx\n\n$");
}

TEST_F(ExitWithErrTest, AConfigurationThatCannotBeReadStopsTheLookup) {
  support::TempDir home;
  std::filesystem::create_directories(home.path() / "config.json");  // a folder: no file to read
  support::ScopedEnv env{{"NIMBREL_CONFIG_HOME", home.path().string()},
                         {"RESOURCE_MANAGER_ENDPOINT", "http://127.0.0.1:1"}};
  // The wanted text is the configuration error and not a connection error, so the failure has to
  // come before the endpoint is used. The detail is matched loosely by `.+`.
  EXPECT_EXIT((void)GetSingleResourceGroupByName("dev", "acc"), ::testing::ExitedWithCode(1),
              "^FAILED\nConfiguration error: .+\n\n$");
}

}  // namespace
}  // namespace plugin::api
