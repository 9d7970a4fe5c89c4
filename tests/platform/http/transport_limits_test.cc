// The libcurl transport against the loopback fake server: the limits an exchange is held to, its
// time, the handshake's, a body's size and a list's budget.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::Mode;

// A transfer that waits on a silent server sleeps in the poll: a wait of seconds costs next to no
// CPU.
TEST(Transport, WaitingOnASilentServerCostsNoCPU) {
  auto env = CleanEnv();
  FakeServer silent({.mode = Mode::kSilent});
  const auto cpu = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  };
  for (const char* scheme : {"http", "https"}) {
    SCOPED_TRACE(scheme);
    const auto before = cpu();
    Result<Response> got =
        Send({.method = "GET",
              .url = std::string(scheme) + "://127.0.0.1:" + std::to_string(silent.port()) + "/"},
             {.timeout = std::chrono::seconds(3)});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, ErrorKind::kTimeout) << got.error().message;
    EXPECT_LT(cpu() - before, std::chrono::seconds(1));  // a guard against a busy loop
  }
}

// A handshake that stalls or fails had its connection: it is no failure to connect (which the
// clients word as a network problem), and it has its own limit, short of the connect limit.
TEST(Transport, TheHandshakeHasItsOwnLimitAndIsNoFailureToConnect) {
  auto env = CleanEnv();
  FakeServer silent({.mode = Mode::kSilent});  // never answers the client's hello
  FakeServer hang_up({.mode = Mode::kHangUp});
  const auto https = [](const FakeServer& server) {
    return "https://127.0.0.1:" + std::to_string(server.port()) + "/";
  };
  struct Case {
    const char* name;
    std::string url;
    Options options;
    ErrorKind want;
    const char* want_message;  // "" when the library words it
  };
  const Case cases[] = {
      // The overall limit only ends the run should the handshake's own limit not hold.
      {"stalled",
       https(silent),
       {.timeout = std::chrono::seconds(60), .handshake_timeout = std::chrono::seconds(1)},
       ErrorKind::kNetwork,
       "TLS handshake timeout"},
      {"stalled past the overall limit",
       https(silent),
       {.timeout = std::chrono::seconds(1)},
       ErrorKind::kTimeout,
       ""},
      {"ended by the server", https(hang_up), {}, ErrorKind::kNetwork, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Response> got = Send({.method = "GET", .url = c.url}, c.options);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.want) << got.error().message;
    if (*c.want_message != '\0') {
      EXPECT_EQ(got.error().message, c.want_message);
    }
  }
  EXPECT_EQ(Options{}.handshake_timeout, std::chrono::seconds(10));
}

// What a server sends past a limit is not kept, however it sends it, and a body announced past
// the limit is refused before any of it is read.
TEST(Transport, ABodyEndsTheExchangeAtItsLimit) {
  auto env = CleanEnv();
  const std::string body(1000, 'x');
  const std::string half(500, 'x');
  FakeServer server;
  server.On("GET", "/sized").Reply(200, body);
  server.On("GET", "/chunked")
      .Reply(200, "1f4\r\n" + half + "\r\n1f4\r\n" + half + "\r\n0\r\n\r\n",
             {{"Transfer-Encoding", "chunked"}});
  server.On("GET", "/announced")
      .Reply(200, "{", {{"Content-Length", std::to_string(kMaxBody + 1)}});
  struct Case {
    const char* name;
    const char* path;
    std::optional<std::size_t> limit;  // none: the default
    std::string want_error;            // "" when the body arrives whole
  };
  const Case cases[] = {
      {"sized, at the limit", "/sized", 1000, ""},
      {"sized, past it", "/sized", 999, "the answer's body is larger than the limit of 999 bytes"},
      {"chunked, at the limit", "/chunked", 1000, ""},
      {"chunked, past it", "/chunked", 999,
       "the answer's body is larger than the limit of 999 bytes"},
      {"announced past the default limit", "/announced", std::nullopt,
       "the answer's body is larger than the limit of 512 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    if (c.limit) options.max_body = *c.limit;
    Result<Response> got = Send({.method = "GET", .url = server.URL() + c.path}, options);
    if (c.want_error.empty()) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->body, body);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, c.want_error);
      EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
    }
  }
}

// The answers to the requests that name one budget share it; a request that names none, on the
// same transport and between them, is bounded alone and spends nothing of it.
TEST(Transport, TheAnswersToTheRequestsThatNameABudgetShareIt) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/page").Reply(200, std::string(400, 'x'));
  server.On("GET", "/other").Reply(200, std::string(900, 'y'));
  BodyBudget budget(1000);
  const Request page{.method = "GET", .url = server.URL() + "/page", .budget = &budget};
  const Request other{.method = "GET", .url = server.URL() + "/other"};
  auto transport = NewTransport({});
  EXPECT_TRUE(transport->RoundTrip(page));
  EXPECT_TRUE(transport->RoundTrip(other));
  EXPECT_TRUE(transport->RoundTrip(page));
  EXPECT_EQ(budget.left(), 200u);
  Result<Response> third = transport->RoundTrip(page);
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error().message,
            "the answers' bodies together are larger than the limit of 1000 bytes");
  EXPECT_EQ(third.error().kind, ErrorKind::kNetwork);
  Result<Response> after = transport->RoundTrip(other);
  ASSERT_TRUE(after) << after.error().message;
  EXPECT_EQ(after->body.size(), 900u);
}

}  // namespace
}  // namespace platform::http
