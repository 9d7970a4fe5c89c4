// An expired login as runs of the built binary meet it: the token refresh of the VPC commands and
// of the resource-group lookup, against a loopback IAM that gives out tokens the loopback API and
// resource manager accept.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/windows_program.h"
#include "support/fake_server.h"
#include "support/folder_lock.h"
#include "support/iam_client_secret.h"
#include "support/run.h"
#include "support/test_tls.h"

namespace {

using support::Answer;
using support::FakeServer;
using support::RecordedRequest;

namespace fs = std::filesystem;

constexpr char kCollection[] = "/v1/resource_groups";
constexpr char kGroups[] = R"({"next_url":"","resources":[{"id":"g7","name":"dev"}]})";
constexpr char kKey[] = R"({"id":"k1","name":"k","type":"rsa"})";

// A request of a command and the answer it gets once its token is accepted.
struct Call {
  const char* method;
  const char* path;
  const char* body;
  int status;
  bool resource_manager;  // else the VPC API
};

// The commands of both clients that meet the 401, with the requests each makes in turn: a list of
// the VPC API, and a create that looks its resource group up first.
struct Command {
  std::vector<std::string> args;
  std::vector<Call> calls;
};
const Command kVPCList{{"keys"}, {{"GET", "/v1/keys", R"({"keys":[]})", 200, false}}};
const Command kLookup{
    {"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"},
    {{"GET", kCollection, kGroups, 200, true}, {"POST", "/v1/keys", kKey, 201, false}}};

// How far a command gets: a failed refresh ends it at its first request.
enum class Reach { kAll, kFirst };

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

struct Counts {
  int refused = 0;  // 401s the services gave
  int asked = 0;    // requests the IAM received
};

// Counts kept on the servers' threads, for a test to wait on.
class Events {
 public:
  void Count(int Counts::*which) {
    {
      std::lock_guard lock(mutex_);
      ++(counts_.*which);
    }
    changed_.notify_all();
  }
  // False when `ready` did not come to hold within a bound that only guards against a hang.
  bool WaitUntil(const std::function<bool(const Counts&)>& ready) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(90), [&] { return ready(counts_); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Counts counts_;
};

// Loopback services that serve the requests of `command` as far as `reach`, and no others,
// answering 401 to any token `login` does not accept, counting each in `events` where given.
struct Services {
  Services(Login& login, const Command& command, Reach reach = Reach::kAll,
           support::ServerOptions iam_options = {}, Events* events = nullptr)
      : iam(iam_options) {
    const auto guarded = [&login, events](std::string body, int status) {
      return [&login, events, body, status](const RecordedRequest& r) {
        if (!login.Accepts(r)) {
          if (events != nullptr) events->Count(&Counts::refused);
          return Answer{.status = 401};
        }
        return Answer{.status = status, .body = body};
      };
    };
    const std::size_t reached = reach == Reach::kAll ? command.calls.size() : 1;
    for (std::size_t i = 0; i < reached; ++i) {
      const Call& call = command.calls[i];
      (call.resource_manager ? rm : api)
          .On(call.method, call.path)
          .Handle(guarded(call.body, call.status));
    }
  }
  FakeServer api, rm, iam;
};

// A logged-in host whose stored access token has expired: "Bearer OLDTOKEN", refresh token
// "REFRESH1".
class ExpiredLogin : public support::TempHome {
 public:
  ExpiredLogin(const Services& services, const std::string& extra = "") {
    env["NIMBREL_CLI"] = "nimbrel";
    env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(folder());
    env["NIMBREL_VX_NG_API_ENDPOINT"] = services.api.URL();
    env["RESOURCE_MANAGER_ENDPOINT"] = services.rm.URL();
    env["IAM_ENDPOINT"] = services.iam.URL();
    text = e2e::ExpiredHostFile("us-south",
                                R"(,"IAMEndpoint":")" + services.iam.URL() + R"(")" + extra);
    support::WriteFile(file(), text);
  }
  fs::path folder() const { return path() / "cfg"; }
  fs::path file() const { return folder() / "config.json"; }
  // The host file as another program leaves it that has refreshed meanwhile: "Bearer OTHER",
  // "REFRESH9".
  std::string OtherPair() const {
    return R"({"IAMToken":"Bearer OTHER","IAMRefreshToken":"REFRESH9",)" +
           text.substr(text.find(R"("CloudType")"));
  }
  std::string text;  // what the host file held at first
};

// A run on a thread of its own, for the test to watch while it goes.
class Background {
 public:
  Background(const ExpiredLogin& home, const std::vector<std::string>& args)
      : thread_([this, &home, args] {
          support::RunResult result = home.Run(args);
          {
            std::lock_guard lock(mutex_);
            result_ = std::move(result);
            ended_ = true;
          }
          changed_.notify_all();
        }) {}
  ~Background() {
    if (thread_.joinable()) thread_.join();
  }
  bool Ended() {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  // False when the run had not ended within a bound that only guards against a hang.
  bool WaitEnd() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(90), [this] { return ended_; });
  }
  const support::RunResult& Result() {
    if (thread_.joinable()) thread_.join();
    return result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  support::RunResult result_;
  std::thread thread_;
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
  if (e2e::WindowsProgram()) {
    GTEST_SKIP() << "the IAM here looks for the lock with flock, and a Windows program's lock is "
                    "Windows' own, held by the platform's Windows rows";
  }
  constexpr int kRuns = 8;
  Login login("REFRESH1");
  Events events;
  Services services(login, kVPCList, Reach::kAll, {}, &events);
  ExpiredLogin home(services);
  // Private, so that the runs wait for one another as long as a refresh may take.
  fs::permissions(home.folder(), fs::perms::owner_all);
  // The IAM answers nobody before every run has met the expired token, and then only once every
  // run has asked it, which is what runs that share no lock do, having all read the old pair; or
  // once it sees the lock on the folder held, by the run asking, which keeps the others from
  // asking until it has stored the new pair.
  services.iam.On("POST", "/identity/token").Handle([&](const RecordedRequest& r) {
    events.Count(&Counts::asked);
    const bool ready = events.WaitUntil([&](const Counts& c) {
      return c.refused >= kRuns && (c.asked >= kRuns || support::FolderLockHeld(home.folder()));
    });
    EXPECT_TRUE(ready) << "the runs neither all asked nor held the lock";
    return login.Refresh(r);
  });

  std::vector<support::RunResult> runs(kRuns);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRuns; ++i) {
    threads.emplace_back([&, i] { runs[i] = home.Run(kVPCList.args); });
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
  EXPECT_EQ(home.Run(kVPCList.args).exit_code, 0);
  EXPECT_EQ(services.iam.Requests().size(), 1u);
}

// Anyone who can open the host file's folder can take the lock on it, so only a private folder is
// waited for as long as a refresh may take: a run on a folder of mode 0755 whose lock another
// holds goes on after the short wait of a file's lock and refreshes itself, while one on a
// private folder still waits, and then takes up the pair that the holder stored.
TEST_F(LoginTest, OnlyAPrivateFolderIsWaitedForAsLongAsARefresh) {
  if (e2e::WindowsProgram()) GTEST_SKIP() << "a folder's modes, which Windows keeps none of";
  // A long wait that outlasts every bound of this test.
  const std::string patient = R"(,"HTTPTimeout":150)";
  Login private_login("REFRESH1"), open_login("REFRESH1");
  Events private_events;
  Services private_services(private_login, kVPCList, Reach::kAll, {}, &private_events),
      open_services(open_login, kVPCList);
  // Only the open run asks its IAM; the private one takes up the pair the lock's holder stores.
  open_services.iam.On("POST", "/identity/token").Handle([&](const RecordedRequest& r) {
    return open_login.Refresh(r);
  });
  ExpiredLogin private_home(private_services, patient), open_home(open_services, patient);
  fs::permissions(private_home.folder(), fs::perms::owner_all);
  fs::permissions(open_home.folder(), static_cast<fs::perms>(0755));
  support::HeldFolderLock private_lock(private_home.folder()), open_lock(open_home.folder());

  Background private_run(private_home, kVPCList.args);
  // Refused the expired token, it goes for the lock; the other run's short wait, started later,
  // is the measure of how long it has waited.
  EXPECT_TRUE(private_events.WaitUntil([](const Counts& c) { return c.refused >= 1; }));
  Background open_run(open_home, kVPCList.args);
  EXPECT_TRUE(open_run.WaitEnd()) << "the lock on the open folder was waited for long";
  EXPECT_FALSE(private_run.Ended()) << private_run.Result().out << private_run.Result().err;
  EXPECT_TRUE(private_services.iam.Requests().empty());

  // The holder stores its new pair and lets go.
  support::WriteFile(private_home.file(), private_home.OtherPair());
  private_login.Accept("Bearer OTHER");
  private_lock.Release();
  open_lock.Release();

  const support::RunResult& open = open_run.Result();
  EXPECT_EQ(open.exit_code, 0) << open.out << open.err;
  EXPECT_EQ(open_services.iam.Requests().size(), 1u);
  EXPECT_NE(support::ReadFile(open_home.file()).find(R"("IAMRefreshToken": "REFRESH2")"),
            std::string::npos);

  const support::RunResult& waited = private_run.Result();
  EXPECT_EQ(waited.exit_code, 0) << waited.out << waited.err;
  EXPECT_TRUE(private_services.iam.Requests().empty());
  EXPECT_EQ(private_services.api.Requests().back().Header("Authorization"), "Bearer OTHER");
  EXPECT_EQ(support::ReadFile(private_home.file()), private_home.OtherPair());
}

// Another program (the host itself) may spend the refresh token while a run waits for its own
// refresh: a refusal then finds the new pair in the host file, and the request goes out once
// more with it. Without a new pair the login has expired.
TEST_F(LoginTest, ARefusedRefreshTokenMeetsThePairAnotherProgramStored) {
  struct Case {
    const char* name;
    const Command& command;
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
    Services services(login, c.command, c.other_program_refreshes ? Reach::kAll : Reach::kFirst);
    ExpiredLogin home(services);
    const std::string other = home.OtherPair();
    services.iam.On("POST", "/identity/token").Handle([&](const RecordedRequest& r) {
      if (c.other_program_refreshes) {
        support::WriteFile(home.file(), other);
        login.Accept("Bearer OTHER");
      }
      return login.Refresh(r);
    });
    const auto r = home.Run(c.command.args);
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
    for (const Command* command : {&kVPCList, &kLookup}) {
      SCOPED_TRACE(std::string(c.name) + " " + command->args.front());
      Login login("REFRESH1");
      Services services(login, *command, Reach::kFirst);
      services.iam.On("POST", "/identity/token").Reply(200, c.answer);
      ExpiredLogin home(services);
      const auto r = home.Run(command->args);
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
  for (const Command* command : {&kVPCList, &kLookup}) {
    SCOPED_TRACE(command->args.front());
    Login login("REFRESH1");
    Services services(login, *command);
    // A pretty printer's answer: blanks and line breaks around the colons.
    services.iam.On("POST", "/identity/token")
        .Reply(200,
               "{\n  \"access_token\" : \"NEWTOKEN1\",\n  \"refresh_token\"\n    : \"REFRESH2\",\n"
               "  \"token_type\" : \"Bearer\"\n}");
    login.Accept("Bearer NEWTOKEN1");
    ExpiredLogin home(services, R"(,"SSLDisabled":true)");
    const std::string trace = (home.path() / "trace.log").string();
    home.env["NIMBREL_TRACE"] = trace;
    const auto r = home.Run(command->args);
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
    for (const Command* command : {&kVPCList, &kLookup}) {
      SCOPED_TRACE(std::string(c.name) + " " + command->args.front());
      Login login("REFRESH1");
      Services services(login, *command, c.refreshed ? Reach::kAll : Reach::kFirst,
                        {.mode = support::Mode::kTLS});
      // An IAM the program does not trust is never sent the request.
      if (c.refreshed) {
        services.iam.On("POST", "/identity/token").Handle([&login](const RecordedRequest& r) {
          return login.Refresh(r);
        });
      }
      ExpiredLogin home(services, R"(,"SSLDisabled":true)");
      home.env["SSL_CERT_FILE"] = c.trusted;
      home.env["SSL_CERT_DIR"] = no_authorities.path().string();
      const auto r = home.Run(command->args);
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
