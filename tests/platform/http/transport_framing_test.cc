// The libcurl transport against the loopback fake server: how an answer's body is framed, by its
// transfer codings, its length and its trailers.
#include <gtest/gtest.h>

#include <chrono>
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
      // libcurl up to 8.14 see no coding on the first line, and frame the body otherwise.
      {"chunked on the fold alone", "\r\n chunked", chunked, "", ""},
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
      // libcurl 8.14 refuses the first line alone, 8.21 reads the fold's number.
      {"a number on the fold alone", {{"Content-Length", "\r\n 2"}}, "{}", ""},
      {"bytes past the length, which are none of the answer",
       {{"Content-Length", "2"}},
       "{}xx",
       ""},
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

  // libcurl reads no length: a body ends at the plug-in's, on a connection that stays open too.
  for (const std::string body : {"", "{}"}) {
    SCOPED_TRACE("a connection that stays open, a body of " + std::to_string(body.size()));
    FakeServer open;
    open.On("GET", "/sized").Reply(200, body);
    Result<Response> got = Send({.method = "GET", .url = open.URL() + "/sized"},
                                {.timeout = std::chrono::seconds(20)});  // a guard against a hang
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, body);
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

// A chunked body is read one way wherever its coding stands: where it came on a fold of its field,
// libcurl up to 8.14 frame the body otherwise, and the plug-in unpacks it itself, to the empty
// line after its trailers, on a connection that stays open too.
TEST(Transport, AChunkedBodyIsReadOneWayWhereverItsCodingStands) {
  auto env = CleanEnv();
  struct Case {
    const char* name;
    std::string body;  // as sent
    bool hang_up;      // the connection closes once the body is written
    std::string want_error;
  };
  const Case cases[] = {
      {"two chunks", "1\r\n{\r\n1\r\n}\r\n0\r\n\r\n", false, ""},
      {"an extension and a trailer", "2;x=\"y\"\r\n{}\r\n0\r\nX-T: t\r\n\r\n", false, ""},
      {"bare line feeds", "2\n{}\n0\n\n", false, ""},
      {"no last chunk", "2\r\n{}\r\n", true,
       "the server closed the connection before its answer ended"},
      {"a size that is no number", "x2\r\n{}\r\n0\r\n\r\n", true,
       "the server's answer could not be read: its body is malformed"},
      {"more data than the size", "1\r\n{}\r\n0\r\n\r\n", true,
       "the server's answer could not be read: its body is malformed"},
      {"a trailer without a colon", "2\r\n{}\r\n0\r\nX-T\r\n\r\n", true,
       "the server's answer could not be read: its body is malformed"},
  };
  for (const Case& c : cases) {
    for (const char* field : {"Transfer-Encoding: chunked", "Transfer-Encoding:\r\n chunked"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + field);
      FakeServer server;
      server.On("GET", "/chunked")
          .Reply({.hang_up = c.hang_up,
                  .bytes = "HTTP/1.1 200 OK\r\n" + std::string(field) + "\r\n\r\n" + c.body});
      // A guard against a body that never ends, with ample room.
      ExpectReadOrRefused(Send({.method = "GET", .url = server.URL() + "/chunked"},
                               {.timeout = std::chrono::seconds(20)}),
                          c.want_error);
    }
  }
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
