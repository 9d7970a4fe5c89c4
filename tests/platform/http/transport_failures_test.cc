// The libcurl transport against the loopback fake server: the kind and words of every failure.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"
#include "support/scoped_env.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::kLongAfterTheLimit;
using support::Mode;

// Every failure is worded by the transport from what failed, the same on every libcurl, and names
// no byte of the answer.
TEST(Transport, EachFailureIsWordedForWhatFailed) {
  auto env = CleanEnv();
  FakeServer closed({.mode = Mode::kClosedPort});
  FakeServer hang_up({.mode = Mode::kHangUp});
  FakeServer server;
  const std::string secret = "SECRET-BYTES";
  server.On("GET", "/short")
      .Reply({.header = {{"Content-Length", "10"}}, .body = "{", .hang_up = true});
  server.On("GET", "/chunk-cut")
      .Reply({.header = {{"Transfer-Encoding", "chunked"}}, .body = "5\r\n{", .hang_up = true});
  server.On("GET", "/bad-chunk")
      .Reply({.header = {{"Transfer-Encoding", "chunked"}},
              .body = secret + "\r\n\r\n",
              .hang_up = true});
  server.On("GET", "/no-colon")
      .Reply({.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n" + secret + "\r\n\r\n"});
  server.On("GET", "/no-status").Reply({.hang_up = true, .interim = secret + "\r\n\r\n"});
  server.On("GET", "/nul")
      .Reply({.hang_up = true,
              .interim = "HTTP/1.1 200 OK\r\nX-Secret: " + secret + std::string(1, '\0') +
                         "\r\nContent-Length: 0\r\n\r\n"});
  server.On("GET", "/nul-status")
      .Reply(
          {.hang_up = true,
           .interim = "HTTP/1.1 200 O" + std::string(1, '\0') + "K\r\nContent-Length: 0\r\n\r\n"});
  const auto port = [](const FakeServer& s) { return std::to_string(s.port()); };
  struct Case {
    const char* name;
    std::string url;
    ErrorKind want_kind;
    std::string want_message;
    std::string https_proxy = "";
    std::string no_proxy = "";
  };
  const Case cases[] = {
      {"the connection refused", closed.URL() + "/", ErrorKind::kConnect,
       "could not connect to 127.0.0.1:" + port(closed)},
      {"closed before any answer", hang_up.URL() + "/", ErrorKind::kNetwork,
       "the server closed the connection before it answered"},
      {"the handshake ended by the server", "https://127.0.0.1:" + port(hang_up) + "/",
       ErrorKind::kNetwork, "the TLS handshake with 127.0.0.1:" + port(hang_up) + " failed"},
      {"a header line without a colon", server.URL() + "/no-colon", ErrorKind::kNetwork,
       "the server's answer could not be read: its header is malformed"},
      {"no status line", server.URL() + "/no-status", ErrorKind::kNetwork,
       "the server's answer could not be read: its header is malformed"},
      {"a NUL byte in a header line", server.URL() + "/nul", ErrorKind::kNetwork,
       "the server's answer could not be read: its header is malformed"},
      {"a NUL byte in the status line", server.URL() + "/nul-status", ErrorKind::kNetwork,
       "the server's answer could not be read: its header is malformed"},
      {"a body short of its length", server.URL() + "/short", ErrorKind::kNetwork,
       "the answer ended 9 bytes short of its length of 10"},
      {"a chunked body cut short", server.URL() + "/chunk-cut", ErrorKind::kNetwork,
       "the server closed the connection before its answer ended"},
      {"a chunk size that is no number", server.URL() + "/bad-chunk", ErrorKind::kNetwork,
       "the server's answer could not be read: its body is malformed"},
      {"a URL that libcurl cannot read, worded by its code", "http://[::1/", ErrorKind::kNetwork,
       "the exchange failed: libcurl's code 3"},
      {"the proxy refused", "https://velmora.test/", ErrorKind::kConnect,
       "could not connect to the proxy", closed.URL()},
      {"the proxy refused, where NO_PROXY exempts another host", "https://velmora.test/",
       ErrorKind::kConnect, "could not connect to the proxy", closed.URL(), "other.test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedEnv proxies{{"HTTPS_PROXY", c.https_proxy}, {"NO_PROXY", c.no_proxy}};
    Result<Response> got = Send({.method = "GET", .url = c.url});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.want_kind) << got.error().message;
    EXPECT_EQ(got.error().message, c.want_message);
  }
}

// Until its tunnel stands, a failure is the proxy's, read by the rules of any head and worded
// the same on every libcurl: no server was reached. Only a proxy that cannot be reached is a
// connection that could not be opened.
TEST(Transport, EachFailureOfTheProxysAnswerIsTheProxys) {
  auto env = CleanEnv();
  const std::string secret = "SECRET-BYTES";
  const std::string lines(300, 'x');
  std::string large, many;
  for (int i = 0; i < 1000; ++i) large += "X-Large-" + std::to_string(i) + ": " + lines + "\r\n";
  for (int i = 0; i < 1001; ++i) many += "X-" + std::to_string(i) + ": y\r\n";
  struct Case {
    const char* name;
    support::Answer answer;  // to CONNECT velmora.test:443
    std::string want;
  };
  const std::string unread = "the proxy's answer to the tunnel request could not be read";
  const std::string closed =
      "the proxy closed the connection before its answer to the tunnel request ended";
  // What a proxy that keeps its connection open meets, past every other row's time.
  constexpr auto kLimit = std::chrono::seconds(2);
  const Case cases[] = {
      {"a refusal",
       {.status = 403, .body = secret},
       "the proxy refused a tunnel to velmora.test (status 403)"},
      {"a refusal with a body cut short",
       {.status = 407, .header = {{"Content-Length", "100"}}, .body = secret, .hang_up = true},
       "the proxy refused a tunnel to velmora.test (status 407)"},
      {"an interim answer first",
       {.status = 200, .hang_up = true, .interim = "HTTP/1.1 100 Continue\r\n\r\n"},
       unread},
      {"a status of four digits", {.hang_up = true, .interim = "HTTP/1.1 2000 OK\r\n\r\n"}, unread},
      {"a line that is no HTTP", {.hang_up = true, .interim = secret + "\r\n\r\n"}, unread},
      {"a refusal whose status a later line turns to success",
       {.status = 200, .hang_up = true, .interim = "HTTP/1.1 403 Forbidden\r\n"},
       unread},
      {"a head ended by a carriage return too",
       {.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n\r\r\n"},
       unread},
      {"a field line without a colon",
       {.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n" + secret + "\r\n\r\n"},
       unread},
      {"a head past the limit",
       {.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n" + large},
       unread},
      {"more fields than the limit",
       {.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n" + many},
       unread},
      // libcurl from 8.19 refuses the line only when a byte after it shows that no fold follows,
      // and none comes before the limit.
      {"a line led by a NUL, the connection kept open",
       {.bytes = "HTTP/1.1 200 OK\r\n" + std::string(1, '\0') + "X: y\r\n"},
       unread},
      // One close, however much of the head came: libcurl from 8.19 holds the status line back.
      {"a close inside the status line", {.hang_up = true, .bytes = "HTTP/1.1 200 O"}, closed},
      {"a close after the status line", {.hang_up = true, .bytes = "HTTP/1.1 200 OK\r\n"}, closed},
      {"a close inside the head",
       {.hang_up = true, .bytes = "HTTP/1.1 200 OK\r\nX: y\r\n"},
       closed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer proxy;
    proxy.On("CONNECT", "velmora.test:443").Reply(c.answer);
    support::ScopedEnv proxies{{"HTTPS_PROXY", proxy.URL()}};
    Result<Response> got =
        Send({.method = "GET", .url = "https://velmora.test/"}, {.timeout = kLimit});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, c.want);
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  }
  FakeServer hang_up({.mode = Mode::kHangUp});
  {
    support::ScopedEnv proxies{{"HTTPS_PROXY", hang_up.URL()}};
    Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/"});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, closed);
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  }
  // An HTTPS proxy that ends the handshake fails it.
  {
    support::ScopedEnv proxies{
        {"HTTPS_PROXY", "https://127.0.0.1:" + std::to_string(hang_up.port())}};
    Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/"});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "the TLS handshake with the proxy failed");
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  }
  // Once the tunnel stands, a failure is the server's, whatever the proxy's answer held.
  FakeServer tunnel;
  tunnel.On("CONNECT", "velmora.test:443").Reply({.tunnel_to = hang_up.port()});
  support::ScopedEnv proxies{{"HTTPS_PROXY", tunnel.URL()}};
  Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/"});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "the TLS handshake with velmora.test failed");
  EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
}

// A SOCKS proxy's refusal is worded by what it refused, the same on every libcurl, whether the
// proxy or this computer looks the host's name up, and so is a proxy that does not speak SOCKS:
// none is a connection that could not be opened.
TEST(Transport, EachRefusalOfASocksProxyIsWordedForWhatItRefused) {
  auto env = CleanEnv();
  using support::SocksRefusal;
  struct Case {
    SocksRefusal refusal;
    std::string want_before_host;
    std::string want_after_host = "";
  };
  const Case cases[] = {
      {SocksRefusal::kGeneralFailure, "the SOCKS proxy could not connect to ",
       " (general failure)"},
      {SocksRefusal::kHostUnreachable, "the SOCKS proxy could not connect to ",
       " (host unreachable)"},
      {SocksRefusal::kConnectionRefused, "the SOCKS proxy could not connect to ",
       " (connection refused)"},
      {SocksRefusal::kNotAllowed, "the SOCKS proxy does not allow a connection to "},
      {SocksRefusal::kCloseAfterGreeting,
       "the SOCKS proxy closed the connection before it granted one to "},
  };
  // socks5 hands the proxy an address, which no connection here goes to: the proxy refuses.
  const std::pair<const char*, const char*> schemes[] = {{"socks5h", "velmora.test"},
                                                         {"socks5", "192.0.2.1"}};
  const auto send = [](const FakeServer& proxy, const char* scheme, const char* host) {
    support::ScopedEnv proxies{
        {"HTTPS_PROXY", std::string(scheme) + "://127.0.0.1:" + std::to_string(proxy.port())}};
    return Send({.method = "GET", .url = std::string("https://") + host + "/"});
  };
  for (const Case& c : cases) {
    FakeServer proxy({.mode = Mode::kSocks5, .socks_refusal = c.refusal});
    for (const auto& [scheme, host] : schemes) {
      SCOPED_TRACE(c.want_before_host + scheme);
      Result<Response> got = send(proxy, scheme, host);
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, c.want_before_host + host + c.want_after_host);
      EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
    }
  }
  FakeServer no_method({.mode = Mode::kSocks5, .socks_refusal = SocksRefusal::kNoAcceptableMethod});
  // An HTTP proxy answers a SOCKS greeting with an HTTP refusal.
  FakeServer http_proxy;
  const std::pair<const FakeServer*, std::string> refusals[] = {
      {&no_method, "the SOCKS proxy accepts none of the ways to authenticate that were offered"},
      {&http_proxy, "the proxy does not answer as a SOCKS proxy"},
  };
  for (const auto& [proxy, want] : refusals) {
    for (const auto& [scheme, host] : schemes) {
      SCOPED_TRACE(want + scheme);
      Result<Response> got = send(*proxy, scheme, host);
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, want);
      EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
    }
  }
}

TEST(Transport, FailuresComeBackAsTheirKinds) {
  auto env = CleanEnv();
  FakeServer closed({.mode = Mode::kClosedPort});
  Result<Response> refused = Send({.method = "GET", .url = closed.URL() + "/"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorKind::kConnect);
  EXPECT_FALSE(refused.error().message.empty());

  // The answer comes long after the limit: only a limit that holds keeps it from arriving.
  FakeServer late;
  late.On("GET", "/").Reply(200, "late").Delay(kLongAfterTheLimit);
  Result<Response> slow =
      Send({.method = "GET", .url = late.URL() + "/"}, {.timeout = std::chrono::seconds(1)});
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().kind, ErrorKind::kTimeout) << slow.error().message;

  Result<Response> unknown = Send({.method = "GET", .url = "ftp://127.0.0.1:1/"});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().kind, ErrorKind::kNetwork);
}

}  // namespace
}  // namespace platform::http
