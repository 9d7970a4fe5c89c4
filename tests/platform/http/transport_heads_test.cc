// The libcurl transport against the loopback fake server: how an answer's head is read, its
// lines, folds and interim answers, and where it ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/http/curl_handle.h"
#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"
#include "support/gzip.h"
#include "support/scoped_env.h"
#include "support/test_tls.h"

namespace platform::http {
namespace {

using support::FakeServer;
using support::Mode;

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

// A coding is refused at the line that names it, whatever follows: where libcurl takes the head
// to end (at any line whose first byte is CR or LF) or takes a line that starts with "HTTP/" for
// a field. A status line inside a head starts none. Each answer is written whole, the fake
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
       "HTTP/1.1 200 OK\r\nHTTP/1.1 100 x: y\r\nContent-Length: 2\r\n\r\n{}",
       "the server's answer could not be read: its header is malformed"},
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

// Every libcurl from 7.76 takes some heads that another refuses: the transport holds each line to
// one set of rules, which refuse what the strictest refuses, so that a head is read or refused
// alike on all of them. Each row is the status line, or the lines after "HTTP/1.1 200 OK", of an
// answer whose body is "{}".
TEST(Transport, EveryHeadIsHeldToTheSameRulesOnEveryLibcurl) {
  auto env = CleanEnv();
  const std::string malformed = "the server's answer could not be read: its header is malformed";
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string status;      // "": "HTTP/1.1 200 OK"
    std::string fields;      // lines, each ended by CR LF, before Content-Length
    std::string want_error;  // "": read
    int want_status = 200;
  };
  const Case cases[] = {
      {"HTTP/1.0", "HTTP/1.0 200 OK", "", ""},
      {"no reason", "HTTP/1.1 203", "", "", 203},
      {"an empty reason", "HTTP/1.1 299 ", "", "", 299},
      {"the highest status", "HTTP/1.1 599 x", "", "", 599},
      {"four digits", "HTTP/1.1 2000 OK", "", malformed},
      {"two digits", "HTTP/1.1 20 OK", "", malformed},
      {"a sign", "HTTP/1.1 +20 OK", "", malformed},
      {"a negative status", "HTTP/1.1 -20 OK", "", malformed},
      {"below 100", "HTTP/1.1 099 x", "", malformed},
      {"above 599", "HTTP/1.1 600 x", "", malformed},
      {"a reason glued to the status", "HTTP/1.1 200OK", "", malformed},
      {"HTTP/2", "HTTP/2 200", "", malformed},
      {"HTTP/1.2", "HTTP/1.2 200 OK", "", malformed},
      {"lower case", "http/1.1 200 OK", "", malformed},
      {"a tab before the status", "HTTP/1.1\t200 OK", "", malformed},
      {"two blanks before the status", "HTTP/1.1  200 OK", "", malformed},
      {"a blank before the version", " HTTP/1.1 200 OK", "", malformed},
      {"a switch of protocols", "HTTP/1.1 101 Switching Protocols", "", malformed},
      {"a carriage return in the reason", "HTTP/1.1 200 O\rK", "", malformed},
      {"a carriage return inside a value", "", "X-A: a\rb\r\n", malformed},
      {"a line of carriage returns", "", "X-A: a\r\r\n", malformed},
      {"a NUL at a line's end", "", "X-A: a" + nul + "\r\n", malformed},
      {"a bare line feed", "", "X-A: a\n", ""},
      {"a fold", "", "X-A: a\r\n b\r\n", ""},
      {"a name without a value", "", "X-A:\r\n", ""},
      {"a name of every token character", "", "!#$%&'*+-.^_`|~09azAZ: v\r\n", ""},
      {"a value without a name", "", ":v\r\n", malformed},
      {"a blank before the colon", "", "Content-Length : 2\r\n", malformed},
      {"a blank inside a name", "", "X A: b\r\n", malformed},
      {"a name with a character of no token", "", "X(A): b\r\n", malformed},
      {"a line without a colon whose fold brings one", "", "X-A\r\n : b\r\n", malformed},
      {"a place named twice alike", "", "Location: /a\r\nLocation:  /a \r\n", ""},
      {"two places", "", "Location: /a\r\nLocation: /b\r\n", malformed},
      {"an empty place, which names none, then one", "", "Location:\r\nLocation: /b\r\n", ""},
      {"a place an interim answer named, then another",
       "HTTP/1.1 103 Early Hints\r\nLocation: /a\r\n\r\nHTTP/1.1 200 OK", "Location: /b\r\n",
       malformed},
      {"a place a fold changes", "", "Location: /a\r\nLocation: /a\r\n b\r\n", malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/raw")
        .Reply({.hang_up = true,
                .bytes = (c.status.empty() ? "HTTP/1.1 200 OK" : c.status) + "\r\n" + c.fields +
                         "Content-Length: 2\r\n\r\n{}"});
    Result<Response> got = Send({.method = "GET", .url = server.URL() + "/raw"});
    ExpectReadOrRefused(got, c.want_error);
    if (got) {
      EXPECT_EQ(got->status, c.want_status);
    }
  }
  // A switch of protocols is no interim answer, with or without a head after it.
  for (const std::string after : {"", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"}) {
    SCOPED_TRACE(after.empty() ? "a switch of protocols alone" : "a switch of protocols, a head");
    FakeServer server;
    server.On("GET", "/raw")
        .Reply({.hang_up = true, .bytes = "HTTP/1.1 101 Switching Protocols\r\n\r\n" + after});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/raw"}), malformed);
  }
  // A NUL that starts a line is refused too, but libcurl 7.76 to 7.88 drop it, and the rest of
  // what they read with it, unseen: there the head never ends.
  FakeServer server;
  server.On("GET", "/raw")
      .Reply({.hang_up = true,
              .bytes =
                  "HTTP/1.1 200 OK\r\nX-A: a\r\n" + nul + "X-B: b\r\nContent-Length: 2\r\n\r\n{}"});
  Result<Response> got = Send({.method = "GET", .url = server.URL() + "/raw"});
  ASSERT_FALSE(got);
  const std::string cut = "the server closed the connection before its answer's header ended";
  EXPECT_TRUE(got.error().message == malformed || got.error().message == cut)
      << got.error().message;
}

// The version of the libcurl that the transport loads, as "7.88.1". By its version record: the
// text of curl_version asks every library that libcurl links for its own, and some of those
// leave what they allocate for it behind.
std::string LoadedLibcurl() {
  std::string why;
  void* library = OpenCurlLibrary(why);
  if (library == nullptr) return "";
  const auto info = reinterpret_cast<const curl_version_info_data* (*)(CURLversion)>(
      CurlFunction(library, "curl_version_info"));
  return info != nullptr ? info(CURLVERSION_NOW)->version : "";
}

// A fold right after the proxy's status line continues it, as libcurl 8.21 joins the two before
// anyone sees them: the tunnel stands. libcurl 7.83 to 7.88 keep the fields of every answer in a
// store of their own, which refuses such a fold before the plug-in sees it.
TEST(Transport, AFoldRightAfterTheProxysStatusLineContinuesIt) {
  auto env = CleanEnv();
  const std::string version = LoadedLibcurl();
  const bool stored = version.starts_with("7.8") && version >= "7.83";
  FakeServer server({.mode = Mode::kTLS, .certificate = {.hosts = {"velmora.test"}}});
  if (!stored) server.On("GET", "/v1/x").Reply(200, "{}");
  FakeServer proxy;
  proxy.On("CONNECT", "velmora.test:443")
      .Reply({.reason = "Connection established\r\n X-Fold: y", .tunnel_to = server.port()});
  support::ScopedEnv trust{{"SSL_CERT_FILE", support::TestAuthorityFile()},
                           {"HTTPS_PROXY", proxy.URL()}};
  Result<Response> got = Send({.method = "GET", .url = "https://velmora.test/v1/x"});
  if (stored) {
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "the proxy's answer to the tunnel request could not be read");
    return;
  }
  ExpectReadOrRefused(got, "");
}

// An answer is whole only where its head ended: a connection that closes inside a head, after
// its status line or one of its fields, leaves none, whatever libcurl makes of it.
TEST(Transport, AnAnswerWhoseHeadNeverEndedIsNone) {
  auto env = CleanEnv();
  const std::string cut = "the server closed the connection before its answer's header ended";
  for (const std::string& bytes : {std::string("HTTP/1.1 204 No Content\r\n"),
                                   std::string("HTTP/1.1 204 No Content\r\nX: y\r\n"),
                                   std::string("HTTP/1.1 209 x\r\nContent-Length: 2\r\n"),
                                   std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX: y"),
                                   std::string("HTTP/1.1 100 Continue\r\n\r\n")}) {
    SCOPED_TRACE(bytes);
    FakeServer server;
    server.On("GET", "/cut").Reply({.hang_up = true, .bytes = bytes});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/cut"}), cut);
  }
}

}  // namespace
}  // namespace platform::http
