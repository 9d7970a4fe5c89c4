// Where a run's trace goes: the trace variables first, the host's setting when they are empty;
// only into what is the user's own; and with the secrets it carries hidden.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "e2e/api_home.h"
#include "support/run.h"
#include "support/users.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHidden[] = "[PRIVATE DATA HIDDEN]";

TEST(TraceSetting, VariableWinsOverTheHostsSetting) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;  // "@" stands for the home folder
    bool want_env_log;
    bool want_config_log;
  };
  const Case cases[] = {
      {"variable names a file", {{"NIMBREL_TRACE", "@/env.log"}}, true, false},
      {"older variable", {{"NIMBREL_TRACE", ""}, {"CIRRANE_TRACE", "@/env.log"}}, true, false},
      {"variable says false", {{"NIMBREL_TRACE", "false"}}, false, false},
      {"no variable", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    const std::string h = home.path().string();
    support::WriteFile(home.path() / ".nimbrel/config.json", R"({"Trace":")" + h + R"(/cfg.log"})");
    for (auto [key, value] : c.env) {
      if (!value.empty() && value[0] == '@') value = h + value.substr(1);
      home.env[key] = value;
    }
    auto r = home.Run({"images", "--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
    EXPECT_EQ(fs::exists(home.path() / "env.log"), c.want_env_log);
    EXPECT_EQ(fs::exists(home.path() / "cfg.log"), c.want_config_log);
    for (const char* log : {"env.log", "cfg.log"}) {
      if (fs::exists(home.path() / log)) {
        EXPECT_EQ(support::Mode(home.path() / log), 0600u);
      }
    }
  }
}

TEST(TraceSetting, AFileThatCannotBeMadeIsReportedAndTheCommandStillRuns) {
  support::TempHome home;
  const std::string path = (home.path() / "missing/t.log").string();
  home.env["NIMBREL_TRACE"] = path;
  auto r = home.Run({"images", "--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind("An error occurred when creating log file '" + path + "':\n", 0), 0u)
      << r.err;
}

// A regions answer of well over the 64 KiB that a pipe holds.
std::string ManyRegions() {
  std::string body = R"({"regions":[)";
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) body += ',';
    body += R"({"name":"region-)" + std::to_string(i) +
            R"(","endpoint":"https://a","status":"available"})";
  }
  return body + "]}";
}

// The message that says why the trace is not where the setting names it, before the trace.
std::string Refusal(const std::string& path, const std::string& reason) {
  return "An error occurred when creating log file '" + path + "':\nopen " + path + ": " + reason +
         "\n\n";
}

struct Target {
  const char* name;
  // Makes what stands at the path in `dir` and gives the setting.
  std::function<std::string(const fs::path& dir)> make;
  const char* refused;  // the reason given on standard error; nullptr when the trace goes there
  enum Where { kStandardError, kNowhere, kTheFile } where;
  // What must hold of `dir` after the run.
  std::function<void(const fs::path& dir)> check = [](const fs::path&) {};
};

void RunWithTraceAt(const Target& t) {
  SCOPED_TRACE(t.name);
  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, ManyRegions());
  e2e::ApiHome home(api);
  const std::string setting = t.make(home.path());
  home.env["NIMBREL_TRACE"] = setting;
  auto r = home.Run({"regions"});
  EXPECT_EQ(r.exit_code, 0) << r.err.substr(0, 500);
  EXPECT_NE(r.out.find("region-999"), std::string::npos);
  std::string err = r.err;
  if (t.refused != nullptr) {
    const std::string refusal = Refusal(setting, t.refused);
    ASSERT_TRUE(err.starts_with(refusal)) << err.substr(0, 500);
    err = err.substr(refusal.size());
  }
  switch (t.where) {
    case Target::kStandardError:
      EXPECT_TRUE(err.starts_with("\nREQUEST: [")) << err.substr(0, 500);
      EXPECT_NE(err.find("region-999"), std::string::npos);
      break;
    case Target::kNowhere:
      EXPECT_EQ(err, "");
      break;
    case Target::kTheFile:
      EXPECT_EQ(err, "");
      EXPECT_NE(support::ReadFile(setting).find("region-999"), std::string::npos);
      break;
  }
  t.check(home.path());
}

// What is the user's own takes the trace, links of theirs and of the system followed; what could
// hold the run up or is no file gets a word on standard error, which then takes the trace.
TEST(TraceSetting, ATargetTakesTheTraceOnlyWhenItIsTheUsersOwn) {
  const Target targets[] = {
      {"a FIFO nobody reads",
       [](const fs::path& dir) {
         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         return (dir / "fifo").string();
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a socket",
       [](const fs::path& dir) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = (dir / "socket").string();
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
         return path;
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a folder", [](const fs::path& dir) { return dir.string(); }, "is a directory",
       Target::kStandardError},
      {"a link of the user's to a file of theirs",
       [](const fs::path& dir) {
         support::WriteFile(dir / "mine.log", "");
         fs::create_symlink(dir / "mine.log", dir / "link");
         return (dir / "link").string();
       },
       nullptr, Target::kTheFile},
      {"a link of the user's to a FIFO",
       [](const fs::path& dir) {
         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         fs::create_symlink(dir / "fifo", dir / "link");
         return (dir / "link").string();
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a device", [](const fs::path&) { return std::string("/dev/null"); }, nullptr,
       Target::kNowhere},
      {"standard error by its link", [](const fs::path&) { return std::string("/dev/stderr"); },
       nullptr, Target::kStandardError},
      {"standard error, a pipe, by its descriptor",
       [](const fs::path&) { return std::string("/dev/fd/2"); }, nullptr, Target::kStandardError},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// Someone else's link, planted where the trace would go, and someone else's file are never
// written to: the trace goes to standard error and both stay as they were.
TEST(TraceSetting, AnotherUsersLinkOrFileIsNeverWrittenTo) {
  if (geteuid() != 0) GTEST_SKIP() << "making a file of another user takes root";
  const Target targets[] = {
      {"a link of another user's to a file of the user's",
       [](const fs::path& dir) {
         support::WriteFile(dir / "mine.log", "old\n");
         fs::create_symlink(dir / "mine.log", dir / "planted");
         EXPECT_EQ(lchown((dir / "planted").c_str(), support::kNobody, support::kNobody), 0);
         return (dir / "planted").string();
       },
       "the symbolic link belongs to another user", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "mine.log"), "old\n"); }},
      {"a file of another user's",
       [](const fs::path& dir) {
         support::WriteFile(dir / "theirs.log", "old\n");
         fs::permissions(dir / "theirs.log", fs::perms(0644));
         EXPECT_EQ(chown((dir / "theirs.log").c_str(), support::kNobody, support::kNobody), 0);
         return (dir / "theirs.log").string();
       },
       "the file belongs to another user", Target::kStandardError,
       [](const fs::path& dir) {
         EXPECT_EQ(support::ReadFile(dir / "theirs.log"), "old\n");
         EXPECT_EQ(support::Mode(dir / "theirs.log"), 0644u);
       }},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// Tokens in an answer that a pretty printer wrote, blanks or a line break before the colon,
// values holding commas and escaped quotes, and cookies both ways, never reach the trace.
TEST(TraceSetting, SecretsInPrettyPrintedAnswersAndCookiesAreHidden) {
  support::FakeServer api;
  api.On("GET", "/v1/regions")
      .Reply(200,
             "{\n  \"regions\" : [ {\"name\" : \"region-a\", \"status\" : \"available\"} ],\n"
             "  \"access_token\" : \"secret-access\",\n  \"refresh_token\"\n    : "
             "\"ab,secret-refresh\",\n  \"password\": \"p\\\"s,secret-password\"\n}",
             {{"Set-Cookie", "session=secret-cookie; HttpOnly"}});
  e2e::ApiHome home(api);
  home.env["NIMBREL_TRACE"] = "true";
  auto r = home.Run({"regions"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("region-a"), std::string::npos);
  for (const char* secret :
       {"secret-access", "secret-refresh", "secret-password", "secret-cookie"}) {
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << " in\n" << r.err;
  }
  for (const std::string& hidden :
       {std::string("Set-Cookie: ") + kHidden, std::string("\"access_token\":\"") + kHidden,
        std::string("\"refresh_token\":\"") + kHidden,
        std::string("\"password\":\"") + kHidden + "\"\n}"}) {
    EXPECT_NE(r.err.find(hidden), std::string::npos) << hidden << " not in\n" << r.err;
  }
}

// Hiding the secrets of a large answer holds the text being built and nothing per match: an
// answer that is all secrets, traced to a file, costs the run a few times its size and no more.
TEST(TraceSetting, HidingTheSecretsOfALargeAnswerCostsNoMemoryPerSecret) {
  constexpr std::string_view kSecret = "token=&";
  constexpr std::size_t kCount = (std::size_t{32} << 20) / kSecret.size();
  std::string body;
  body.reserve(kCount * kSecret.size());
  for (std::size_t i = 0; i < kCount; ++i) body += kSecret;
  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, body);
  body = std::string();
  e2e::ApiHome home(api);
  const auto untraced = home.Run({"regions"});
  home.env["NIMBREL_TRACE"] = (home.path() / "trace.log").string();
  const auto traced = home.Run({"regions"});
  EXPECT_EQ(traced.exit_code, untraced.exit_code);
  EXPECT_EQ(traced.out, untraced.out);

  const std::string trace = support::ReadFile(home.path() / "trace.log");
  const std::string hidden = std::string("token=") + kHidden + "&";
  std::size_t found = 0;
  for (std::size_t at = trace.find(hidden); at != std::string::npos;
       at = trace.find(hidden, at + hidden.size())) {
    ++found;
  }
  EXPECT_EQ(found, kCount);
  EXPECT_EQ(trace.find(kSecret), std::string::npos);

  const long body_kib = static_cast<long>(kCount * kSecret.size()) >> 10;
  RecordProperty("untraced_peak_kib", std::to_string(untraced.peak_kib));
  RecordProperty("traced_peak_kib", std::to_string(traced.peak_kib));
  // Beyond the untraced run: the trace line made of the answer and that line with its secrets
  // hidden, four times as long.
  EXPECT_LE(traced.peak_kib, untraced.peak_kib + 6 * body_kib);
}

}  // namespace
