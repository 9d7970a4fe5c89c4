// The libcurl transport against the loopback fake server: what goes on the wire, what comes back,
// and the kind of every failure.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/http/http.h"
#include "support/fake_server.h"
#include "support/gzip.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::kLongAfterTheLimit;
using support::Mode;

// No proxy and no trust settings from the machine the tests run on.
support::ScopedEnv CleanEnv() {
  return support::ScopedEnv{{"HTTP_PROXY", std::nullopt},    {"http_proxy", std::nullopt},
                            {"HTTPS_PROXY", std::nullopt},   {"https_proxy", std::nullopt},
                            {"NO_PROXY", std::nullopt},      {"no_proxy", std::nullopt},
                            {"SSL_CERT_FILE", std::nullopt}, {"SSL_CERT_DIR", std::nullopt}};
}

Result<Response> Send(Request request, Options options = {}) {
  return NewTransport(options)->RoundTrip(request);
}

// The answer read, with the body "{}", or refused with `want_error` ("": read).
void ExpectReadOrRefused(const Result<Response>& got, const std::string& want_error) {
  if (want_error.empty()) {
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "{}");
    return;
  }
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, want_error);
  EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
}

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

// A line that starts with blanks or a tab continues the header above it (the obsolete line
// folding): each fold, with the blanks around it, becomes one blank of that header's value, so
// that no reader of the header sees a line on its own or loses one.
TEST(Transport, AFoldedHeaderLineJoinsTheHeaderAboveIt) {
  auto env = CleanEnv();
  FakeServer server;
  // The server writes each value as it stands, so a line end in a value folds it on the wire.
  server.On("GET", "/folded")
      .Reply(200, "",
             {{"Set-Cookie", "a=1\r\n session=FD1; Expires=Wed, 09 Jun 2027 10:18:14 GMT"},
              {"X-Note", "first\r\n second-part"},
              {"X-Tab", "a\r\n\tb"},
              {"X-Runs", "a  \r\n \t  b\r\n c: d"},
              {"X-Late", "\r\n value"},
              {"X-Blank-Line", "kept\r\n   "},
              {"X-After", "plain"}});
  Result<Response> got = Send({.method = "GET", .url = server.URL() + "/folded"});
  ASSERT_TRUE(got) << got.error().message;
  const Header want = {{"Set-Cookie", "a=1 session=FD1; Expires=Wed, 09 Jun 2027 10:18:14 GMT"},
                       {"X-Note", "first second-part"},
                       {"X-Tab", "a b"},
                       {"X-Runs", "a b c: d"},
                       {"X-Late", "value"},
                       {"X-Blank-Line", "kept"},
                       {"X-After", "plain"},
                       {"Content-Length", "0"}};
  EXPECT_EQ(got->header, want);
}

// An answer that libcurl refuses ends its own exchange and nothing else: a folded line right
// after the status line has no header above it to join, after a sound exchange of the same
// thread as before any, and the exchange after it is sound again.
TEST(Transport, AnAnswerThatCannotBeReadEndsOnlyItsOwnExchange) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/sound").Reply(200, "sound", {{"X-Last", "a header of the sound answer"}});
  server.On("POST", "/folded")
      .Reply({.status = 201,
              .reason = "Created\r\n X-Auth-Token: FSX1",
              .header = {{"Content-Type", "application/json"}},
              .body = "{}"});
  auto transport = NewTransport({});
  const Request sound{.method = "GET", .url = server.URL() + "/sound"};
  const Request folded{.method = "POST", .url = server.URL() + "/folded"};
  for (const Request* request : {&folded, &sound, &folded, &folded, &sound}) {
    SCOPED_TRACE(request->url);
    Result<Response> got = transport->RoundTrip(*request);
    if (request == &sound) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->body, "sound");
      continue;
    }
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
    EXPECT_EQ(got.error().message,
              "the server's answer could not be read: its header is malformed");
  }
}

// The lines of an interim answer are not the final answer's: not among its headers, and not the
// length its body is held to. A folded line right after the final status line continues no
// header of the final answer, after an interim answer too, where every libcurl but 7.88 passes it
// on: that head cannot be read.
TEST(Transport, AnInterimAnswersLinesAreNoneOfTheFinalAnswers) {
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/hints")
      .Reply({.header = {{"X-Final", "f"}},
              .body = "sound",
              .interim = "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n"
                         "Content-Length: 99999999999\r\n\r\n"});
  server.On("GET", "/continue")
      .Reply({.header = {{"X-Final", "f"}},
              .body = "sound",
              .interim = "HTTP/1.1 100 Continue\r\nX-Interim: i\r\n\r\n"});
  server.On("GET", "/folded")
      .Reply({.reason = "OK\r\n X-Auth-Token: S",
              .header = {{"X-Final", "f"}},
              .body = "sound",
              .interim = "HTTP/1.1 100 Continue\r\nX-Interim: i\r\n\r\n"});
  Result<Response> folded = Send({.method = "GET", .url = server.URL() + "/folded"});
  ASSERT_FALSE(folded);
  EXPECT_EQ(folded.error().message,
            "the server's answer could not be read: its header is malformed");
  for (const char* path : {"/hints", "/continue"}) {
    SCOPED_TRACE(path);
    Result<Response> got = Send({.method = "GET", .url = server.URL() + path});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->reason, "OK");
    EXPECT_EQ(got->header, (Header{{"X-Final", "f"}, {"Content-Length", "5"}}));
    EXPECT_EQ(got->body, "sound");
  }
}

// No request asks for a transfer coding but chunked, so an answer in any other is refused when
// its head ends, before a byte of its body is unpacked; the coding is named.
TEST(Transport, ATransferCodingThatNoRequestAsksForIsRefused) {
  auto env = CleanEnv();
  const std::string gzip = support::GzipOfBlanks(1000);
  const std::string chunked = "1\r\n{\r\n1\r\n}\r\n0\r\n\r\n";
  struct Case {
    const char* name;
    std::string coding;      // the Transfer-Encoding line
    std::string body;        // as sent
    std::string interim;     // bytes before the answer's head: interim heads, or a head
    std::string want_named;  // "": the answer is read, its body "{}"
  };
  const Case cases[] = {
      {"gzip", "gzip", gzip, "", "gzip"},
      {"gzip, then chunked", "gzip, chunked", chunked, "", "gzip"},
      {"an unknown coding after chunked and an empty element", " chunked , ,x-mine", chunked, "",
       "x-mine"},
      {"a coding on a folded line", "chunked\r\n gzip", chunked, "", "chunked gzip"},
      {"a long coding, named by its first 64 characters", std::string(100, 'x'), chunked, "",
       std::string(64, 'x')},
      {"a coding with a control character, written out", "x\x01y", chunked, "", "x\\x01y"},
      {"chunked", "chunked", chunked, "", ""},
      {"chunked in capitals, with an empty element", "CHUNKED, ", chunked, "", ""},
      {"a head whose lines end in bare line feeds, read before the answer's", "chunked", chunked,
       "HTTP/1.1 200 OK\nTransfer-Encoding: gzip\n\n", "gzip"},
      {"gzip named by an interim answer, which codes nothing", "chunked", chunked,
       "HTTP/1.1 103 Early Hints\r\nTransfer-Encoding: gzip\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/coded")
        .Reply({.header = {{"Transfer-Encoding", c.coding}},
                .body = c.body,
                .hang_up = true,
                .interim = c.interim});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/coded"}),
                        c.want_named.empty() ? ""
                                             : "the answer's transfer coding \"" + c.want_named +
                                                   "\" was not asked for");
  }
}

// libcurl takes a head to end at any line whose first byte is CR or LF, and a line that starts
// with "HTTP/" inside a head for a header line: the coding's refusal reads the head as libcurl
// does, whatever else follows, and so does the status. Each answer is written whole, the fake
// server's own answer trailing it as bytes of its body.
TEST(Transport, AHeadIsReadWhereLibcurlReadsIt) {
  auto env = CleanEnv();
  const std::string gzip = support::GzipOfBlanks(1000);
  struct Case {
    const char* name;
    std::string answer;      // the head and body as sent
    std::string want_error;  // "": the answer is read, with `want_status`
    int want_status = 0;
  };
  const std::string refused = "the answer's transfer coding \"gzip\" was not asked for";
  const Case cases[] = {
      {"a head that ends at CR CR LF",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\r\n" + gzip, refused},
      {"a head that ends at a line of CR and more",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\rX-After: 1\r\n\r\n" + gzip, refused},
      {"a status line's look-alike after the coding",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nHTTP/1.1 200 OK: x\r\n\r\n" + gzip, refused},
      {"the coding on a second Transfer-Encoding line",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n" + gzip,
       refused},
      {"an interim status's look-alike inside the head",
       "HTTP/1.1 200 OK\r\nHTTP/1.1 100 x: y\r\nContent-Length: 2\r\n\r\n{}", "", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/raw").Reply({.hang_up = true, .interim = c.answer});
    Result<Response> got = Send({.method = "GET", .url = server.URL() + "/raw"});
    ExpectReadOrRefused(got, c.want_error);
    if (got) {
      EXPECT_EQ(got->status, c.want_status);
    }
  }
}

// An answer's framing is read one way on every libcurl: its Content-Length lines must give one
// number, and the lines after a chunked body, its trailers, are none of its head's.
TEST(Transport, AnAnswersLengthIsOneNumberAndItsTrailersAreNoneOfItsHead) {
  auto env = CleanEnv();
  constexpr char kMalformed[] = "the server's answer could not be read: its header is malformed";
  struct Case {
    const char* name;
    Header header;
    std::string body;
    std::string want_error;  // "": the body "{}" is read
  };
  const Case cases[] = {
      {"two lines that agree", {{"Content-Length", "2"}, {"Content-Length", "2"}}, "{}", ""},
      {"a list that agrees", {{"Content-Length", "2, 2"}}, "{}", ""},
      {"two lines that differ",
       {{"Content-Length", "2"}, {"Content-Length", "3"}},
       "{}",
       kMalformed},
      {"a list that differs", {{"Content-Length", "2, 3"}}, "{} ", kMalformed},
      {"no number", {{"Content-Length", "two"}}, "{}", kMalformed},
      {"a number past any length", {{"Content-Length", "99999999999999999999"}}, "{}", kMalformed},
      {"a number past what libcurl holds",
       {{"Content-Length", "10000000000000000000"}},
       "{}",
       kMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/sized").Reply({.header = c.header, .body = c.body, .hang_up = true});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/sized"}), c.want_error);
  }

  FakeServer server;
  server.On("GET", "/trailed")
      .Reply(200, "1\r\n{\r\n1\r\n}\r\n0\r\nX-Trailer: t\r\n\r\n",
             {{"Transfer-Encoding", "chunked"}, {"X-Head", "h"}});
  Result<Response> got = Send({.method = "GET", .url = server.URL() + "/trailed"});
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->body, "{}");
  EXPECT_EQ(got->header, (Header{{"Transfer-Encoding", "chunked"}, {"X-Head", "h"}}));
}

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
  FakeServer proxy;
  proxy.On("CONNECT", "velmora.test:443").Reply(403, secret);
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
      {"the proxy refused", "https://velmora.test/", ErrorKind::kConnect,
       "could not connect to the proxy", closed.URL()},
      {"the proxy refused, where NO_PROXY might exempt the host", "https://velmora.test/",
       ErrorKind::kConnect, "could not connect to velmora.test or to the proxy", closed.URL(),
       "other.test"},
      {"the proxy refusing a tunnel", "https://velmora.test/", ErrorKind::kConnect,
       "the proxy refused a tunnel to velmora.test (status 403)", proxy.URL()},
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
    }
    Result<Response> insecure =
        Send({.method = "GET", .url = server.URL() + "/"}, {.insecure = true});
    ASSERT_TRUE(insecure) << insecure.error().message;
    EXPECT_EQ(insecure->body, "secure");
  }
}

}  // namespace
}  // namespace platform::http
