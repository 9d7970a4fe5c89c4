// The libcurl transport against the loopback fake server: what goes on the wire and what comes
// back, one connection for each exchange, no redirect followed, the proxy of the usual variables,
// the scheme, and certificates checked.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/certificate_cases.h"
#include "support/fake_server.h"
#include "support/libcurl_tls.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::Mode;

TEST(Transport, SendsExactlyTheRequestsLinesAndReadsTheWholeAnswer) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("POST", "/v1/things")
      .Reply({.status = 201,
              .reason = "Made",
              .header = {{"x-REQUEST-id", "abc"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}},
              .body = R"({"id":"1"})"});
  const std::string big(1 << 20, 'x');  // large enough that libcurl would ask to continue
  Result<Response> got = Send({.method = "POST",
                               .url = server.URL() + "/v1/things?version=2019-01-01&a=%2F",
                               .header = {{"Authorization", "Bearer T"},
                                          {"Accept-Language", "de-DE"},
                                          {"Accept-Language", "de"},
                                          {"X-Empty", ""}},
                               .body = big});
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->status, 201);
  EXPECT_EQ(got->reason, "Made");
  EXPECT_EQ(got->body, R"({"id":"1"})");
  const Header want_header = {{"X-Request-Id", "abc"},
                              {"Set-Cookie", "a=1"},
                              {"Set-Cookie", "b=2"},
                              {"Content-Length", "10"}};
  EXPECT_EQ(got->header, want_header);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const support::RecordedRequest& sent = requests[0];
  EXPECT_EQ(sent.target, "/v1/things?version=2019-01-01&a=%2F");
  EXPECT_EQ(sent.body, big);
  EXPECT_EQ(sent.Header("Authorization"), "Bearer T");
  EXPECT_EQ(sent.Count("Accept-Language"), 2);
  EXPECT_EQ(sent.Count("X-Empty"), 1);
  EXPECT_EQ(sent.Header("Content-Length"), std::to_string(big.size()));
  for (const char* added : {"Expect", "Accept", "Content-Type", "Accept-Encoding", "User-Agent"}) {
    EXPECT_EQ(sent.Count(added), 0) << added;
  }
}

TEST(Transport, MethodsAndBodies) {
  auto env = CleanEnv();
  struct Case {
    const char* method;
    std::optional<std::string> body;
    const char* want_length;  // "" when no Content-Length goes out
  };
  const Case cases[] = {
      {"GET", std::nullopt, ""},         {"DELETE", std::nullopt, ""},
      {"POST", std::nullopt, "0"},       {"PUT", std::string("{}"), "2"},
      {"PATCH", std::string("{}"), "2"}, {"DELETE", std::string("x"), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FakeServer server;
    server.On(c.method, "/r").Reply(204);
    Result<Response> got = Send({.method = c.method, .url = server.URL() + "/r", .body = c.body});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->status, 204);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Content-Length"), c.want_length);
    EXPECT_EQ(server.Requests()[0].body, c.body.value_or(""));
  }
}

TEST(Transport, EachRoundTripOpensItsOwnConnectionAndFollowsNoRedirect) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/old").Reply(302, "", {{"Location", "/new"}});
  auto transport = NewTransport({});
  for (int i = 0; i < 2; ++i) {
    Result<Response> got = transport->RoundTrip({.method = "GET", .url = server.URL() + "/old"});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->status, 302);
    EXPECT_EQ(HeaderValue(got->header, "location"), "/new");
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].connection, 1);
  EXPECT_EQ(requests[1].connection, 2);
}

TEST(Transport, LoopbackIsNeverProxiedAndOtherHostsTakeTheUpperCaseVariable) {
  auto env = CleanEnv();
  FakeServer refusing({.mode = Mode::kClosedPort});
  FakeServer proxy;
  proxy.On("GET", "http://velmora.test/via").Reply(200, "proxied");
  FakeServer direct;
  direct.On("GET", "/direct").Reply(200, "direct");
  {
    support::ScopedEnv proxies{{"HTTP_PROXY", refusing.URL()}, {"http_proxy", refusing.URL()}};
    Result<Response> got = Send({.method = "GET", .url = direct.URL() + "/direct"});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "direct");
  }
  {
    // libcurl itself reads only the lower-case name for plain HTTP.
    support::ScopedEnv proxies{{"HTTP_PROXY", proxy.URL()}};
    Result<Response> got = Send({.method = "GET", .url = "http://velmora.test/via"});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "proxied");
    // The scheme chooses the variable in any letter case.
    Result<Response> upper = Send({.method = "GET", .url = "HTTP://velmora.test/via"});
    ASSERT_TRUE(upper) << upper.error().message;
    EXPECT_EQ(upper->body, "proxied");
  }
}

// A bundle named that cannot be read, or holds no certificate, trusts nothing: no handshake
// begins, and the words say which part failed. A FIFO is never opened, on any TLS library: a
// writer comes to it only long after the words should have, and an open would wait for it. How
// another TLS library reads a file that is empty or holds no certificate is its own.
TEST(Transport, AuthoritiesThatCannotBeReadAreAFailureOfTheirOwn) {
  auto env = CleanEnv();
  support::TempDir dir;
  support::WriteFile(dir.path() / "empty.pem", "");
  support::WriteFile(dir.path() / "text.pem", "no certificate here\n");
  struct Case {
    const char* name;
    bool openssl_only;
  };
  std::vector<Case> cases = {{"missing.pem", false}, {"empty.pem", true}, {"text.pem", true}};
#ifndef _WIN32
  const std::filesystem::path fifo = dir.path() / "fifo.pem";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"fifo.pem", false});
  std::jthread writer([&](std::stop_token stop) {
    const auto late = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (std::chrono::steady_clock::now() < late) continue;
      if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        ::close(fd);
      }
    }
  });
#endif
  FakeServer server({.mode = Mode::kTLS});
  server.On("GET", "/").Reply(200, "secure");
  for (const Case& c : cases) {
    if (c.openssl_only && !support::LibcurlOnOpenSsl()) continue;
    SCOPED_TRACE(c.name);
    support::ScopedEnv trust{{"SSL_CERT_FILE", (dir.path() / c.name).string()}};
    const auto start = std::chrono::steady_clock::now();
    Result<Response> got = Send({.method = "GET", .url = server.URL() + "/"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message,
              "the authorities to check the server's certificate against could not be read");
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  }
  // The server numbers its connections in the order they came: a sound request's is the first.
  support::ScopedEnv trust{{"SSL_CERT_FILE", support::TestAuthorityFile()}};
  Result<Response> sound = Send({.method = "GET", .url = server.URL() + "/"});
  ASSERT_TRUE(sound) << sound.error().message;
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].connection, 1);
}

// An https URL goes through the proxy's tunnel, and the answer is the server's alone: the
// proxy's status and fields, its length and the place it names too, are none of it.
TEST(Transport, AnHttpsAnswerThroughTheProxysTunnelIsTheServersAlone) {
  auto env = CleanEnv();
  FakeServer server({.mode = Mode::kTLS, .certificate = {.hosts = {"velmora.test"}}});
  server.On("GET", "/v1/x")
      .Reply({.reason = "Fine", .header = {{"Location", "/server"}}, .body = "{}"});
  FakeServer proxy;
  proxy.On("CONNECT", "velmora.test:443")
      .Reply({.reason = "Connection established",
              .header = {{"Proxy-Agent", "fake"},
                         {"Location", "/proxy"},
                         {"Content-Length", "5"},
                         {"X-Long", std::string(2000, 'p')}},
              .tunnel_to = server.port()});
  support::ScopedEnv trust{{"SSL_CERT_FILE", support::TestAuthorityFile()},
                           {"HTTPS_PROXY", proxy.URL()}};
  Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/v1/x"});
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->reason, "Fine");
  EXPECT_EQ(got->header, (Header{{"Location", "/server"}, {"Content-Length", "2"}}));
  EXPECT_EQ(got->body, "{}");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Header("Host"), "velmora.test");
}

// An HTTPS proxy's certificate is checked as the server's is, against the same authorities, and
// not at all where certificates are not checked; a refused one is the proxy's, with the reason.
TEST(Transport, AnHttpsProxysCertificateIsCheckedAsTheServersIs) {
  auto env = CleanEnv();
  FakeServer server({.mode = Mode::kTLS, .certificate = {.hosts = {"velmora.test"}}});
  server.On("GET", "/v1/x").Reply(200, "{}");
  std::vector<support::RefusedCertificate> cases = support::RefusedCertificates();
  cases.insert(cases.begin(), {"from the trusted authority", {}, support::TestAuthorityFile(), ""});
  for (const support::RefusedCertificate& c : cases) {
    // NSS still trusts the test authority of the rows before.
    if (c.trusted == support::OtherAuthorityFile() && support::LibcurlKeepsAuthoritiesRead()) {
      continue;
    }
    SCOPED_TRACE(c.name);
    FakeServer proxy({.mode = Mode::kTLS, .fail_on_unused = false, .certificate = c.certificate});
    proxy.On("CONNECT", "velmora.test:443").Reply({.tunnel_to = server.port()});
    support::TrustOnly trust(c.trusted);
    support::ScopedEnv proxies{{"HTTPS_PROXY", proxy.URL()}};
    const bool trusted = c.name == std::string("from the trusted authority");
    Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/v1/x"});
    if (trusted) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->body, "{}");
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, "the proxy's certificate was refused" + c.reason);
      EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
      EXPECT_TRUE(proxy.Requests().empty());
    }
    // Where certificates are not checked, neither the proxy's nor the server's is; the server's
    // authority is no longer the trusted one either.
    support::TrustOnly other(support::OtherAuthorityFile());
    Result<Response> insecure =
        Send({.method = "GET", .url = "https://velmora.test/v1/x"}, {.insecure = true});
    ASSERT_TRUE(insecure) << insecure.error().message;
    EXPECT_EQ(insecure->body, "{}");
  }
}

// A SOCKS proxy's tunnel has no answer of HTTP's: the first head is the server's.
TEST(Transport, AnHttpsAnswerThroughASocksProxyIsTheServers) {
  auto env = CleanEnv();
  FakeServer server({.mode = Mode::kTLS, .certificate = {.hosts = {"velmora.test"}}});
  server.On("GET", "/v1/x").Reply(200, "{}");
  FakeServer proxy({.mode = Mode::kSocks5, .relay_to = server.port()});
  // The proxy looks the name up: nothing here does.
  support::ScopedEnv trust{{"SSL_CERT_FILE", support::TestAuthorityFile()},
                           {"HTTPS_PROXY", "socks5h://127.0.0.1:" + std::to_string(proxy.port())}};
  Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/v1/x"});
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->body, "{}");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].target, "velmora.test:443");
}

// Whether the proxy is used is decided by one reading of NO_PROXY on every libcurl, libcurl
// deciding nothing of its own: an address range exempts a host on 7.76 too, and a list that a
// blank ends exempts nothing after it on 8.5 too. The host 0.0.0.0 reaches this computer
// without being a loopback address, which is never proxied.
TEST(Transport, NoProxyIsReadOneWayOnEveryLibcurl) {
  auto env = CleanEnv();
  FakeServer direct;
  direct.On("GET", "/where").Reply(200, "direct");
  const std::string url = "http://0.0.0.0:" + std::to_string(direct.port()) + "/where";
  FakeServer proxy;
  proxy.On("GET", url).Reply(200, "proxied");
  struct Case {
    std::string no_proxy;
    const char* want;
  };
  const Case cases[] = {
      {"", "proxied"},
      {"0.0.0.0", "direct"},
      {"0.0.0.0/8", "direct"},
      {"10.0.0.0/8, 0.0.0.0/8", "direct"},
      {"10.0.0.0/8", "proxied"},
      {"other.test 0.0.0.0", "proxied"},
      {"*", "direct"},
      {"localhost", "proxied"},
      {"0.0.0.0:" + std::to_string(direct.port()), "proxied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no_proxy);
    support::ScopedEnv proxies{{"HTTP_PROXY", proxy.URL()}, {"no_proxy", c.no_proxy}};
    Result<Response> got = Send({.method = "GET", .url = url});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, c.want);
  }
}

// An endpoint configured without a scheme must not go out as plain HTTP, as a library that
// guesses the scheme would send it: the request carries the token.
TEST(Transport, RefusesAURLWithoutAScheme) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/v1/x").Reply({.status = 200, .body = "sent"});
  const std::string host_and_port = server.URL().substr(std::string_view("http://").size());
  for (const std::string& url : {host_and_port + "/v1/x", std::string("/v1/x")}) {
    SCOPED_TRACE(url);
    Result<Response> got = Send({.method = "GET", .url = url, .header = {{"Authorization", "T"}}});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "unsupported protocol scheme \"\"");
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  }
  Result<Response> upper = Send({.method = "GET", .url = "HTTP://" + host_and_port + "/v1/x"});
  ASSERT_TRUE(upper) << upper.error().message;  // a scheme's letter case does not matter
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(Transport, CertificatesAreCheckedUnlessInsecure) {
  auto env = CleanEnv();
  support::TempDir empty_dir;  // no system authorities: only the file below is trusted
  struct Case {
    const char* name;
    support::CertificateOptions certificate;
    const std::string& trusted;
    ErrorKind want;  // kGeneric: the exchange succeeds
  };
  const Case cases[] = {
      {"from the trusted authority", {}, support::TestAuthorityFile(), ErrorKind::kGeneric},
      // A chain may end at any authority trusted, not only at one that signs itself.
      {"from an intermediate authority trusted alone",
       {.intermediate = true},
       support::IntermediateAuthorityFile(),
       ErrorKind::kGeneric},
      {"unknown authority", {}, support::OtherAuthorityFile(), ErrorKind::kCertUnknownAuthority},
      {"self-signed",
       {.self_signed = true},
       support::TestAuthorityFile(),
       ErrorKind::kCertUnknownAuthority},
      {"for another host",
       {.hosts = {"other.test"}},
       support::TestAuthorityFile(),
       ErrorKind::kCertHostMismatch},
      {"expired", {.expired = true}, support::TestAuthorityFile(), ErrorKind::kCertInvalid},
  };
  for (const Case& c : cases) {
    // NSS still trusts the test authority of the rows before.
    if (c.trusted == support::OtherAuthorityFile() && support::LibcurlKeepsAuthoritiesRead()) {
      continue;
    }
    SCOPED_TRACE(c.name);
    support::ScopedEnv trust{{"SSL_CERT_FILE", c.trusted},
                             {"SSL_CERT_DIR", empty_dir.path().string()}};
    FakeServer server({.mode = Mode::kTLS, .certificate = c.certificate});
    server.On("GET", "/").Reply(200, "secure");
    Result<Response> got = Send({.method = "GET", .url = server.URL() + "/"});
    if (c.want == ErrorKind::kGeneric) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->body, "secure");
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().kind, c.want) << got.error().message;
      EXPECT_EQ(got.error().message, "the server's certificate was refused");
    }
    Result<Response> insecure =
        Send({.method = "GET", .url = server.URL() + "/"}, {.insecure = true});
    ASSERT_TRUE(insecure) << insecure.error().message;
    EXPECT_EQ(insecure->body, "secure");
  }
}

}  // namespace
}  // namespace platform::http
