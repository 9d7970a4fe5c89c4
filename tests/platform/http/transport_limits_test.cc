// The libcurl transport against the loopback fake server: the limits an exchange is held to, its
// time, the handshake's, a body's size and a list's budget.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"
#include "support/run.h"
#include "support/scoped_env.h"
#include "support/test_tls.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::Mode;

// The CPU time this thread has taken, which a transfer's callbacks and waits take on it.
std::chrono::nanoseconds ThreadCpu() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A transfer that waits on a silent server sleeps in the poll: a wait of seconds costs next to no
// CPU, a wait for an HTTPS proxy that never starts TLS too.
TEST(Transport, WaitingOnASilentServerCostsNoCPU) {
  auto env = CleanEnv();
  FakeServer silent({.mode = Mode::kSilent});
  const std::string silent_place = "127.0.0.1:" + std::to_string(silent.port());
  struct Case {
    std::string url;
    std::string https_proxy = "";
  };
  const Case cases[] = {{"http://" + silent_place + "/"},
                        {"https://" + silent_place + "/"},
                        {"https://velmora.test/", "https://" + silent_place}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.https_proxy);
    support::ScopedEnv proxies{{"HTTPS_PROXY", c.https_proxy}};
    const auto before = ThreadCpu();
    Result<Response> got =
        Send({.method = "GET", .url = c.url}, {.timeout = std::chrono::seconds(3)});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, ErrorKind::kTimeout) << got.error().message;
    EXPECT_LT(ThreadCpu() - before, std::chrono::seconds(1));  // a guard against a busy loop
  }
}

// A handshake that stalls or fails had its connection: it is no failure to connect (which the
// clients word as a network problem), and it has its own limit, short of the connect limit. The
// transport holds the limits itself: libcurl's own connect limit, the connect limit and the
// handshake's together, would end a stalled handshake with the same words 30 s later, and a
// connection that is never opened 10 s later.
TEST(Transport, TheHandshakeHasItsOwnLimitAndIsNoFailureToConnect) {
  auto env = CleanEnv();
  FakeServer silent({.mode = Mode::kSilent});  // never answers the client's hello
  FakeServer hang_up({.mode = Mode::kHangUp});
  FakeServer unopened({.mode = Mode::kQueueFull});
  // An HTTPS proxy whose tunnel leads to the silent server.
  FakeServer tls_proxy({.mode = Mode::kTLS});
  tls_proxy.On("CONNECT", "velmora.test:443").Reply({.tunnel_to = silent.port()});
  const auto https = [](const FakeServer& server) {
    return "https://127.0.0.1:" + std::to_string(server.port()) + "/";
  };
  struct Case {
    const char* name;
    std::string url;
    Options options;
    ErrorKind want;
    std::string want_message;     // a pattern
    std::chrono::seconds within;  // a guard that the limit meets with room and libcurl's cannot
    std::string https_proxy = "";
  };
  const Case cases[] = {
      // The overall limit only ends the run should the handshake's own limit not hold.
      {"stalled",
       https(silent),
       {.timeout = std::chrono::seconds(60), .handshake_timeout = std::chrono::seconds(1)},
       ErrorKind::kNetwork,
       "TLS handshake timeout",
       std::chrono::seconds(20)},
      {"stalled past the overall limit",
       https(silent),
       {.timeout = std::chrono::seconds(1)},
       ErrorKind::kTimeout,
       "the exchange timed out after [0-9]+ milliseconds",
       std::chrono::seconds(20)},
      {"ended by the server",
       https(hang_up),
       {},
       ErrorKind::kNetwork,
       "the TLS handshake with 127\\.0\\.0\\.1:[0-9]+ failed",
       std::chrono::seconds(20)},
      {"a connection never opened",
       https(unopened),
       {.timeout = std::chrono::seconds(60)},
       ErrorKind::kConnect,
       "Connection timed out after 3[0-9]{4} milliseconds",
       std::chrono::seconds(36)},
      {"the proxy's, stalled",
       "https://velmora.test/",
       {.timeout = std::chrono::seconds(60), .handshake_timeout = std::chrono::seconds(1)},
       ErrorKind::kNetwork,
       "the TLS handshake with the proxy timed out",
       std::chrono::seconds(20),
       https(silent)},
      // libcurl 7.76 marks the proxy's handshake as the end of the server's.
      {"the server's, stalled in an HTTPS proxy's tunnel",
       "https://velmora.test/",
       {.timeout = std::chrono::seconds(60), .handshake_timeout = std::chrono::seconds(1)},
       ErrorKind::kNetwork,
       "TLS handshake timeout",
       std::chrono::seconds(20),
       tls_proxy.URL()},
  };
  support::ScopedEnv trust{{"SSL_CERT_FILE", support::TestAuthorityFile()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedEnv proxies{{"HTTPS_PROXY", c.https_proxy}};
    const auto start = std::chrono::steady_clock::now();
    Result<Response> got = Send({.method = "GET", .url = c.url}, c.options);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.want) << got.error().message;
    EXPECT_TRUE(std::regex_match(got.error().message, std::regex(c.want_message)))
        << got.error().message;
    EXPECT_LT(elapsed, c.within);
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
      {"sized, past a limit of none", "/sized", 0,
       "the answer's body is larger than the limit of 0 bytes"},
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

// The heads of one exchange are held to limits below every libcurl's, so that the transport
// refuses first and a head past one is worded as that limit, whichever libcurl runs: the lines
// of every head together, interim heads and trailers included, one line with its folds joined,
// and the fields. A head at the limits is read.
TEST(Transport, AHeadPastALimitIsRefusedInItsOwnWords) {
  auto env = CleanEnv();
  const std::string total = "the answer's header is larger than the limit of 256 KiB";
  const std::string line = "a line of the answer's header is longer than the limit of 64 KiB";
  const std::string fields = "the answer's header has more fields than the limit of 1000";
  const auto lines = [](int count, std::size_t size) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      const std::string name = "X-" + std::to_string(i) + ": ";
      out += name + std::string(size - name.size() - 2, 'v') + "\r\n";
    }
    return out;
  };
  const auto interim = [&](int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += "HTTP/1.1 103 Early Hints\r\n" + lines(100, 1000) + "\r\n";
    return out;
  };
  std::string folds = "X-Folded: v\r\n";
  for (int i = 0; i < 2000; ++i) folds += " " + std::string(98, 'f') + "\r\n";
  // A line measured as joined, its line end counted: the blanks around the fold become one.
  const auto folded = [](std::size_t size) {
    const std::string first = "X-F: " + std::string(32000, 'a');
    return first + "  \r\n   " + std::string(size - first.size() - 3, 'b') + "\r\n";
  };
  const auto trailed = [](const std::string& trailers) {
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n" + trailers +
           "\r\n";
  };
  const auto head = [](const std::string& fields) {
    return "HTTP/1.1 200 OK\r\n" + fields + "Content-Length: 2\r\n\r\n{}";
  };
  struct Case {
    const char* name;
    std::string answer;
    std::string want_error;  // "": read
  };
  const Case cases[] = {
      {"a head just within the limit", head(lines(255, 1024)), ""},
      {"a head past it", head(lines(400, 1000)), total},
      {"interim heads and the final one past it together", interim(3) + head(""), total},
      {"a line at the limit", head(lines(1, 64 * 1024)), ""},
      {"a line past it", head(lines(1, 80 * 1000)), line},
      {"a line past libcurl's own limit", head(lines(1, 200 * 1000)), line},
      {"a line whose folds together are past it", head(folds), line},
      {"a folded line at the limit as joined", head(folded(64 * 1024)), ""},
      {"a folded line one byte past it as joined", head(folded(64 * 1024 + 1)), line},
      {"as many fields as the limit", head(lines(999, 20)), ""},
      {"one more", head(lines(1000, 20)), fields},
      {"fields and trailers past it together",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + lines(600, 20) +
           "\r\n2\r\n{}\r\n0\r\n" + lines(401, 20) + "\r\n",
       "the server's answer could not be read: its body is malformed"},
      {"trailers within the limits", trailed(lines(10, 4000)), ""},
      {"a trailer longer than libcurl takes", trailed(lines(1, 5000)),
       "the server's answer could not be read: its body is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/big").Reply({.hang_up = true, .bytes = c.answer});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/big"}), c.want_error);
  }
}

// Each byte of a head is read a bounded number of times, whatever its shape: a field that grows
// by thousands of folds, or comes on a thousand lines, is decided at once. The bound is a guard
// with ample room against reading a field again from the start at each of its lines.
TEST(Transport, AHeadOfAnyShapeIsReadInBoundedWork) {
  auto env = CleanEnv();
  const auto folded = [](const std::string& first, const std::string& fold, int count) {
    std::string out = first + "\r\n";
    for (int i = 0; i < count; ++i) out += " " + fold + "\r\n";
    return out;
  };
  std::string list = "2";
  for (int i = 0; i < 120; ++i) list += ",2";
  std::string lengths;
  for (int i = 0; i < 900; ++i) lengths += "Content-Length: " + list + "\r\n";
  struct Case {
    const char* name;
    std::string fields;  // the lines after the status line
    std::string body;
  };
  const Case cases[] = {
      {"a length folded 21,000 times", folded("Content-Length: 2", ",2", 21000), "{}"},
      {"a coding folded 6,000 times", folded("Transfer-Encoding: chunked", ",chunked", 6000),
       "2\r\n{}\r\n0\r\n\r\n"},
      {"a length on 900 lines", lengths, "{}"},
      {"a field folded 30,000 times", folded("X-F: v", "v", 30000) + "Content-Length: 2\r\n", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/shaped")
        .Reply({.hang_up = true, .bytes = "HTTP/1.1 200 OK\r\n" + c.fields + "\r\n" + c.body});
    const auto before = ThreadCpu();
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/shaped"}), "");
    // An emulator of another machine, and the sanitizers' checks of every access, do the same
    // work many times slower; a field read again at each of its lines takes longer still.
    EXPECT_LT(ThreadCpu() - before, std::chrono::seconds(support::Emulated()          ? 30
                                                         : support::kAddressSanitizer ? 10
                                                                                      : 1));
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
