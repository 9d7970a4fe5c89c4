// The libcurl transport against the loopback fake server: how an answer's body is framed, by its
// transfer codings, its length and its trailers.
#include <gtest/gtest.h>

#include <string>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"
#include "support/gzip.h"

namespace platform::http {
namespace {

using support::FakeServer;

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
      {"a coding on a folded line", "gzip\r\n chunked", chunked, "", "gzip"},
      // libcurl 8.14 refuses "chunk" before the fold is seen; 8.21 sees "chunk ed".
      {"a coding a fold continues, named by its first word", "chunk\r\n ed", chunked, "", "chunk"},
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
      {"a sign", {{"Content-Length", "+2"}}, "{}", kMalformed},
      {"two numbers without a comma", {{"Content-Length", "2 2"}}, "{}", kMalformed},
      {"an empty element after the number", {{"Content-Length", "2,"}}, "{}", kMalformed},
      {"an empty element between two numbers", {{"Content-Length", "2,,2"}}, "{}", kMalformed},
      {"a fold that gives the number again", {{"Content-Length", "2\r\n ,2"}}, "{}", ""},
      {"a fold that gives another", {{"Content-Length", "2\r\n ,3"}}, "{} ", kMalformed},
      {"a length and chunks together",
       {{"Content-Length", "2"}, {"Transfer-Encoding", "chunked"}},
       "2\r\n{}\r\n0\r\n\r\n",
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

// Trailers are held to the rules of a field line, whichever libcurl reads them, and a trailer
// they refuse is the body's fault.
TEST(Transport, TrailersAreHeldToTheRulesOfAFieldLine) {
  auto env = CleanEnv();
  const std::string malformed = "the server's answer could not be read: its body is malformed";
  struct Case {
    const char* name;
    std::string trailers;    // lines after the last chunk, each ended by CR LF
    std::string want_error;  // "": read
  };
  const Case cases[] = {
      {"a field", "X-T: t\r\n", ""},
      {"without a colon", "X-T\r\n", malformed},
      {"with a NUL", "X-T: a" + std::string(1, '\0') + "b\r\n", malformed},
      {"a carriage return inside", "X-T: a\rb\r\n", malformed},
      {"a fold", "X-T: a\r\n b: c\r\n", malformed},
      {"a status line", "HTTP/1.1 500 Oops\r\n", malformed},
      {"a status line with a colon", "HTTP/1.1 500 Oops: x\r\n", malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    server.On("GET", "/trailed")
        .Reply({.hang_up = true,
                .bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n" +
                         c.trailers + "\r\n"});
    ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/trailed"}), c.want_error);
  }
}

}  // namespace
}  // namespace platform::http
