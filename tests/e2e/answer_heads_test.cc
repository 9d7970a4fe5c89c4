// Answers whose heads are shaped to trip a client, as runs of the built plug-in meet them: a head
// that cannot be read, on whichever request of a run it comes, and interim answers before the
// final one. Each run ends as the answer says, never by a signal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"

namespace {

using support::Answer;
using support::FakeServer;
using support::RecordedRequest;

constexpr char kUnreadable[] = "the server's answer could not be read: its header is malformed";

// A head whose first line after the status line is folded, with no header above it to continue.
Answer Unreadable(int status, const char* reason, std::string body) {
  return {.status = status,
          .reason = std::string(reason) + "\r\n X-Auth-Token: FSX1",
          .header = {{"Content-Type", "application/json"}},
          .body = std::move(body)};
}

constexpr char kKey[] = R"({"id":"k1","name":"k","type":"rsa"})";
constexpr char kToken[] =
    R"({"access_token":"NEWTOKEN","refresh_token":"REFRESH2","token_type":"Bearer"})";

// The unreadable head on the first request of a run and on later ones: after a lookup, as the
// answer of a refresh, as the answer of the call retried after one, and as a later page.
TEST(AnswerHeads, AHeadThatCannotBeReadFailsItsRunOnAnyRequest) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(FakeServer& api, FakeServer& rm, FakeServer& iam)> serve;
    bool refreshes = false;    // the stored token has expired
    bool stores_pair = false;  // the refresh succeeds, and the host file takes its pair
  };
  const Case cases[] = {
      {"the first request",
       {"keys"},
       [](FakeServer& api, FakeServer&, FakeServer&) {
         api.On("GET", "/v1/keys").Reply(Unreadable(200, "OK", R"({"keys":[]})"));
       }},
      {"the first request, after an interim answer",
       {"keys"},
       [](FakeServer& api, FakeServer&, FakeServer&) {
         Answer answer = Unreadable(200, "OK", R"({"keys":[]})");
         answer.interim = "HTTP/1.1 100 Continue\r\nX-Interim: i\r\n\r\n";
         api.On("GET", "/v1/keys").Reply(answer);
       }},
      {"the key's creation after the lookup of its group",
       {"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"},
       [](FakeServer& api, FakeServer& rm, FakeServer&) {
         rm.On("GET", "/v1/resource_groups")
             .Reply(200, R"({"next_url":"","resources":[{"id":"g7","name":"dev"}]})");
         api.On("POST", "/v1/keys").Reply(Unreadable(201, "Created", kKey));
       }},
      {"a later page",
       {"keys"},
       [](FakeServer& api, FakeServer&, FakeServer&) {
         const std::string next = api.URL() + "/v1/keys?start=t2";
         api.On("GET", "/v1/keys").Handle([next](const RecordedRequest& r) {
           if (r.query().starts_with("start=t2")) {
             return Unreadable(200, "OK", R"({"keys":[]})");
           }
           return Answer{.body = std::string(R"({"keys":[)") + kKey + R"(],"next":{"href":")" +
                                 next + R"("}})"};
         });
       }},
      {"the answer of a refresh",
       {"keys"},
       [](FakeServer& api, FakeServer&, FakeServer& iam) {
         api.On("GET", "/v1/keys").Reply(401);
         iam.On("POST", "/identity/token").Reply(Unreadable(200, "OK", kToken));
       },
       true},
      {"the call retried after a refresh",
       {"keys"},
       [](FakeServer& api, FakeServer&, FakeServer& iam) {
         api.On("GET", "/v1/keys").Reply(401).Reply(Unreadable(200, "OK", R"({"keys":[]})"));
         iam.On("POST", "/identity/token").Reply(200, kToken);
       },
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refreshes && !support::kBinaryHasIAMClientSecret) continue;  // it cannot refresh
    FakeServer api, rm, iam;
    c.serve(api, rm, iam);
    e2e::ApiHome home(api);
    home.env["RESOURCE_MANAGER_ENDPOINT"] = rm.URL();
    home.env["IAM_ENDPOINT"] = iam.URL();
    const auto host_file = home.path() / "cfg" / "config.json";
    if (c.refreshes) {
      support::WriteFile(
          host_file, e2e::ExpiredHostFile("region-a", R"(,"IAMEndpoint":")" + iam.URL() + R"(")"));
    }
    const std::string before = support::ReadFile(host_file);
    const auto r = home.Run(c.args);
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAILED\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kUnreadable), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FSX1"), std::string::npos) << r.out;
    const std::string after = support::ReadFile(host_file);
    if (c.stores_pair) {
      EXPECT_NE(after.find("REFRESH2"), std::string::npos) << after;
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

// No line of an interim answer counts as the final answer's: a 103's Link line is not traced as
// the 200's, and its length is not the length the 200's body is held to; a 100's header line
// shows nowhere. Nor do the lines after a chunked body, its trailers, secret or not.
TEST(AnswerHeads, NoLineOfAnInterimAnswerOrOfTheTrailersIsTheFinalHeads) {
  constexpr char kRegions[] = R"({"regions":[{"name":"region-a","status":"available"}]})";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", std::strlen(kRegions));
  struct Case {
    const char* name;
    Answer answer;
    std::vector<std::string> hidden;  // in neither output nor the trace
  };
  const Case cases[] = {
      {"a 103 with header lines",
       {.body = kRegions,
        .interim = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n"
                   "Content-Length: 99999999999\r\n\r\n"},
       {"Link", "style.css", "99999999999"}},
      {"a 100 with a header line",
       {.body = kRegions, .interim = "HTTP/1.1 100 Continue\r\nX-Interim: i\r\n\r\n"},
       {"X-Interim"}},
      {"a chunked body with trailers",
       {.header = {{"Transfer-Encoding", "chunked"}},
        .body = std::string(size) + "\r\n" + kRegions +
                "\r\n0\r\nX-Trailer: late\r\nSet-Cookie: TRAILED1\r\n\r\n"},
       {"X-Trailer", "late", "TRAILED1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer api;
    api.On("GET", "/v1/regions").Reply(c.answer);
    e2e::ApiHome home(api);
    home.env["NIMBREL_TRACE"] = "true";
    const auto r = home.Run({"regions"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << r.err;
    for (const std::string& text : c.hidden) {
      EXPECT_EQ(r.out.find(text), std::string::npos) << text << " in\n" << r.out;
      EXPECT_EQ(r.err.find(text), std::string::npos) << text << " in\n" << r.err;
    }
  }
}

}  // namespace
