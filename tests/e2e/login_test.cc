// An expired login as runs of the built binary meet it: the token refresh of the VPC commands and
// of the resource-group lookup, against a loopback IAM that gives out tokens the loopback API and
// resource manager accept.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/api_home.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"
#include "support/test_tls.h"

namespace {

using support::Answer;
using support::FakeServer;
using support::RecordedRequest;

constexpr char kCollection[] = "/v1/resource_groups";
constexpr char kGroups[] = R"({"next_url":"","resources":[{"id":"g7","name":"dev"}]})";
constexpr char kKey[] = R"({"id":"k1","name":"k","type":"rsa"})";

// The commands of both clients that meet the 401: a list of the VPC API, and a create that looks
// its resource group up first.
const std::vector<std::string> kVPCList = {"keys"};
const std::vector<std::string> kLookup = {"key-create", "k", "ssh-rsa AAAA",
                                          "--resource-group-name", "dev"};

// The tokens the services accept, and the IAM's rule: each refresh token is taken once, and
// trading it gives a new pair.
class Login {
 public:
  explicit Login(std::string refresh) { refresh_.insert(std::move(refresh)); }

  // "Bearer <access>" of a pair given out, or one put in place by hand.
  void Accept(const std::string& authorization) {
    std::lock_guard lock(mutex_);
    access_.insert(authorization);
  }
  bool Accepts(const RecordedRequest& r) const {
    std::lock_guard lock(mutex_);
    return access_.contains(std::string(r.Header("Authorization")));
  }
  // The IAM's answer to a refresh.
  Answer Refresh(const RecordedRequest& r) {
    std::lock_guard lock(mutex_);
    const std::string prefix = "refresh_token=";
    const std::size_t at = r.body.find(prefix);
    std::string token = at == std::string::npos ? "" : r.body.substr(at + prefix.size());
    token = token.substr(0, token.find('&'));
    if (refresh_.erase(token) == 0) {
      return {.status = 400, .body = R"({"errorCode":"CQNIM0407E","errorMessage":"spent"})"};
    }
    ++given_;
    const std::string access = "NEWTOKEN" + std::to_string(given_);
    const std::string refresh = "REFRESH" + std::to_string(given_ + 1);
    access_.insert("Bearer " + access);
    refresh_.insert(refresh);
    return {.body = R"({"access_token":")" + access + R"(","refresh_token":")" + refresh +
                    R"(","token_type":"Bearer"})"};
  }
  int given() const {
    std::lock_guard lock(mutex_);
    return given_;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> access_, refresh_;
  int given_ = 0;
};

// Loopback services that answer 401 to any token `login` does not accept, after `refusal`.
struct Services {
  explicit Services(Login& login, support::ServerOptions iam_options = {},
                    std::chrono::milliseconds refusal = {})
      : iam(iam_options) {
    const auto guarded = [&login, refusal](std::string body, int status) {
      return [&login, refusal, body, status](const RecordedRequest& r) {
        if (!login.Accepts(r)) return Answer{.status = 401, .delay = refusal};
        return Answer{.status = status, .body = body};
      };
    };
    api.On("GET", "/v1/keys").Handle(guarded(R"({"keys":[]})", 200));
    api.On("POST", "/v1/keys").Handle(guarded(kKey, 201));
    rm.On("GET", kCollection).Handle(guarded(kGroups, 200));
  }
  FakeServer api, rm, iam;
};

// A logged-in host whose stored access token has expired: "Bearer OLDTOKEN", refresh token
// "REFRESH1".
class ExpiredLogin : public support::TempHome {
 public:
  ExpiredLogin(const Services& services, const std::string& extra = "") {
    env["NIMBREL_CLI"] = "nimbrel";
    env["NIMBREL_CONFIG_HOME"] = (path() / "cfg").string();
    env["NIMBREL_VX_NG_API_ENDPOINT"] = services.api.URL();
    env["RESOURCE_MANAGER_ENDPOINT"] = services.rm.URL();
    env["IAM_ENDPOINT"] = services.iam.URL();
    text = e2e::ExpiredHostFile("us-south",
                                R"(,"IAMEndpoint":")" + services.iam.URL() + R"(")" + extra);
    support::WriteFile(file(), text);
  }
  std::filesystem::path file() const { return path() / "cfg" / "config.json"; }
  std::string text;  // what the host file held at first
};

std::string From(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  return at == std::string::npos ? text : text.substr(at);
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::kBinaryHasIAMClientSecret) GTEST_SKIP() << "the binary cannot refresh tokens";
  }
};

// Eight commands at once on one expired login: one refresh wins, and the others go on with the
// pair it stored instead of spending the refresh token again.
TEST_F(LoginTest, ParallelRunsShareOneRefresh) {
  Login login("REFRESH1");
  // The expired token is refused only after a while, so that every run has read the old pair
  // before the first one refreshes.
  Services services(login, {}, std::chrono::milliseconds(300));
  services.iam.On("POST", "/identity/token").Handle([&login](const RecordedRequest& r) {
    return login.Refresh(r);
  });
  ExpiredLogin home(services);

  constexpr int kRuns = 8;
  std::vector<support::RunResult> runs(kRuns);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRuns; ++i) {
    threads.emplace_back([&, i] { runs[i] = home.Run(kVPCList); });
  }
  for (std::thread& t : threads) t.join();

  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].exit_code, 0) << runs[i].out << runs[i].err;
    EXPECT_EQ(runs[i].out.find("FAILED"), std::string::npos) << runs[i].out;
  }
  EXPECT_EQ(login.given(), 1);
  EXPECT_EQ(services.iam.Requests().size(), 1u);
  const std::string stored = support::ReadFile(home.file());
  EXPECT_NE(stored.find(R"("IAMToken": "Bearer NEWTOKEN1")"), std::string::npos) << stored;
  EXPECT_NE(stored.find(R"("IAMRefreshToken": "REFRESH2")"), std::string::npos) << stored;
  // And the next command works without a refresh.
  EXPECT_EQ(home.Run(kVPCList).exit_code, 0);
  EXPECT_EQ(services.iam.Requests().size(), 1u);
}

// Another program (the host itself) may spend the refresh token while a run waits for its own
// refresh: a refusal then finds the new pair in the host file, and the request goes out once
// more with it. Without a new pair the login has expired.
TEST_F(LoginTest, ARefusedRefreshTokenMeetsThePairAnotherProgramStored) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool other_program_refreshes;
    std::string want_failure;  // "" for a success
  };
  const Case cases[] = {
      {"VPC API", kVPCList, true, ""},
      {"resource manager", kLookup, true, ""},
      {"VPC API, no new pair", kVPCList, false,
       "FAILED\n\nYour login state has expired. Use 'nimbrel' to relogin and try again.\n\n\n"},
      {"resource manager, no new pair", kLookup, false,
       "FAILED\n\nYour login state has expired. Use 'nimbrel login' to relogin and try again."
       "\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Login login("REFRESH0");  // the stored one is spent already
    Services services(login);
    ExpiredLogin home(services);
    const std::string other = R"({"IAMToken":"Bearer OTHER","IAMRefreshToken":"REFRESH9",)" +
                              home.text.substr(home.text.find(R"("CloudType")"));
    services.iam.On("POST", "/identity/token").Handle([&](const RecordedRequest& r) {
      if (c.other_program_refreshes) {
        support::WriteFile(home.file(), other);
        login.Accept("Bearer OTHER");
      }
      return login.Refresh(r);
    });
    const auto r = home.Run(c.args);
    EXPECT_EQ(services.iam.Requests().size(), 1u);
    if (c.want_failure.empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_EQ(support::ReadFile(home.file()), other);
    } else {
      EXPECT_EQ(From(r.out, "FAILED"), c.want_failure);
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(support::ReadFile(home.file()), home.text);
    }
  }
}

// A 200 whose tokens cannot be stored is a failed refresh: the host file keeps the login it had.
TEST_F(LoginTest, AnIAMAnswerWithoutAFittingTokenIsNeverStored) {
  const std::string huge(std::size_t{64 << 10} + 1, 'a');
  struct Case {
    const char* name;
    std::string answer;
    std::string want_reason;
  };
  const Case cases[] = {
      {"no token", "{}", "The IAM answer holds no access token"},
      {"an empty one", R"({"access_token":"","refresh_token":"REFRESH2","token_type":"Bearer"})",
       "The IAM answer holds no access token"},
      {"one past 64 KiB",
       R"({"access_token":")" + huge + R"(","refresh_token":"REFRESH2","token_type":"Bearer"})",
       "The IAM answer holds a token larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    for (const auto* args : {&kVPCList, &kLookup}) {
      SCOPED_TRACE(std::string(c.name) + " " + args->front());
      Login login("REFRESH1");
      Services services(login);
      services.iam.On("POST", "/identity/token").Reply(200, c.answer);
      ExpiredLogin home(services);
      const auto r = home.Run(*args);
      EXPECT_EQ(From(r.out, "FAILED"),
                "FAILED\n\nAuthentication failed. Unable to refresh auth token: " + c.want_reason +
                    ". Try again later.\n\n\n");
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(support::ReadFile(home.file()), home.text);
    }
  }
}

// The refresh sends the refresh token and the client credential, and its answer holds the new
// pair: it goes out through the one token client whatever the host file says, untraced and with
// the certificate checked although "SSLDisabled" is set.
TEST_F(LoginTest, TheRefreshIsNeverTracedAndAlwaysVerified) {
  for (const auto* args : {&kVPCList, &kLookup}) {
    SCOPED_TRACE(args->front());
    Login login("REFRESH1");
    Services services(login);
    // A pretty printer's answer: blanks and line breaks around the colons.
    services.iam.On("POST", "/identity/token")
        .Reply(200,
               "{\n  \"access_token\" : \"NEWTOKEN1\",\n  \"refresh_token\"\n    : \"REFRESH2\",\n"
               "  \"token_type\" : \"Bearer\"\n}");
    login.Accept("Bearer NEWTOKEN1");
    ExpiredLogin home(services, R"(,"SSLDisabled":true)");
    const std::string trace = (home.path() / "trace.log").string();
    home.env["NIMBREL_TRACE"] = trace;
    const auto r = home.Run(*args);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string traced = support::ReadFile(trace);
    EXPECT_NE(traced.find("REQUEST:"), std::string::npos) << traced;
    for (const char* secret : {"NEWTOKEN", "REFRESH", "OLDTOKEN", "/identity/token"}) {
      EXPECT_EQ(traced.find(secret), std::string::npos) << secret << " in\n" << traced;
    }
  }

  support::TempDir no_authorities;
  struct Case {
    const char* name;
    std::string trusted;
    bool refreshed;
  };
  const Case cases[] = {
      {"an authority the program does not trust", support::OtherAuthorityFile(), false},
      {"the IAM's own authority", support::TestAuthorityFile(), true},
  };
  for (const Case& c : cases) {
    for (const auto* args : {&kVPCList, &kLookup}) {
      SCOPED_TRACE(std::string(c.name) + " " + args->front());
      Login login("REFRESH1");
      Services services(login, {.mode = support::Mode::kTLS});
      services.iam.On("POST", "/identity/token").Handle([&login](const RecordedRequest& r) {
        return login.Refresh(r);
      });
      ExpiredLogin home(services, R"(,"SSLDisabled":true)");
      home.env["SSL_CERT_FILE"] = c.trusted;
      home.env["SSL_CERT_DIR"] = no_authorities.path().string();
      const auto r = home.Run(*args);
      if (c.refreshed) {
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_EQ(services.iam.Requests().size(), 1u);
        continue;
      }
      EXPECT_NE(r.out.find("\nAuthentication failed. Unable to refresh auth token: "),
                std::string::npos)
          << r.out;
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_TRUE(services.iam.Requests().empty());
      EXPECT_EQ(support::ReadFile(home.file()), home.text);
    }
  }
}

}  // namespace
