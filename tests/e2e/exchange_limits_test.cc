// The built plug-in against servers that stall, hang up or send more than any answer holds: each
// run ends, with the failure worded for what happened.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <string>

#include "e2e/api_home.h"
#include "platform/http/http.h"
#include "support/gzip.h"

namespace {

using e2e::kAsUser;
using platform::http::kMaxBody;

constexpr char kTip[] =
    "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
    "environment variable is correctly set. Else, check your network connection.\n";

std::string HTTPS(const support::FakeServer& server) {
  return "https://127.0.0.1:" + std::to_string(server.port());
}

// The tip is for a connection that could not be opened; a handshake that stalls or fails, and
// the overall limit, had their connection. The handshake's own limit of 10 s ends a stalled one
// long before libcurl's backstop, the connect limit and the handshake's together (40 s).
TEST(ExchangeLimits, OnlyAConnectionThatCannotBeOpenedGetsTheProxyTip) {
  support::FakeServer closed({.mode = support::Mode::kClosedPort});
  support::FakeServer silent({.mode = support::Mode::kSilent});
  support::FakeServer hang_up({.mode = support::Mode::kHangUp});
  struct Case {
    const char* name;
    std::string endpoint;
    const char* timeout;       // NIMBREL_HTTP_TIMEOUT
    std::string want_failure;  // what follows "FAILED\n"
    bool want_tip;
    // A guard that the limit meets with room and libcurl's own cannot, or one against a hang.
    std::chrono::seconds within = std::chrono::seconds(60);
  };
  const Case cases[] = {
      {"refused", closed.URL(), "", closed.URL() + "/v1/regions", true},
      {"handshake stalls", HTTPS(silent), "",
       HTTPS(silent) + "/v1/regions?version=2019-01-01: TLS handshake timeout", false,
       std::chrono::seconds(25)},
      {"handshake ended by the server", HTTPS(hang_up), "", HTTPS(hang_up) + "/v1/regions", false},
      {"overall limit during the handshake", HTTPS(silent), "1",
       "Timed out trying to connect to Nimbrel Velmora.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer unused;
    e2e::ApiHome home(unused);
    home.env["NIMBREL_VX_NG_API_ENDPOINT"] = c.endpoint;
    home.env["NIMBREL_HTTP_TIMEOUT"] = c.timeout;
    const auto start = std::chrono::steady_clock::now();
    auto r = home.Run({"regions"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exit_code, 1);
    const std::string head = std::string("Listing regions") + kAsUser + "FAILED\n";
    ASSERT_TRUE(r.out.starts_with(head)) << r.out;
    const std::string failure = r.out.substr(head.size());
    EXPECT_EQ(failure.starts_with(kTip), c.want_tip) << failure;
    EXPECT_NE(failure.find(c.want_failure), std::string::npos) << failure;
    EXPECT_LT(elapsed, c.within);
  }
}

// One answer's body, and the pages of one list together, stop at 512 MiB. An answer that
// announces more is refused before any of it is read, so these runs cost nothing near that. One
// that announces less reserves no more than 64 MiB on the server's word: sending a little and
// hanging up, it is a short body, not "out of memory", also in a run held to far less memory
// than it announced.
TEST(ExchangeLimits, AnAnswerOrAListPastTheLimitIsAFailureThatNamesIt) {
  const std::string huge = std::to_string(kMaxBody + 1);
  const std::string nearly = std::to_string(kMaxBody - 10);
  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, "{", {{"Content-Length", huge}});
  api.On("GET", "/v1/keys").Handle([&](const support::RecordedRequest& r) {
    // A first page of its own, then one that fits alone but not after it.
    if (r.query().starts_with("start=t2")) {
      return support::Answer{.header = {{"Content-Length", nearly}}, .body = "{"};
    }
    return support::Answer{.body = R"({"keys":[{"id":"k1","name":"one"}],"next":{"href":")" +
                                   api.URL() + R"(/v1/keys?start=t2"}})"};
  });
  api.On("GET", "/v1/images")
      .Reply({.header = {{"Content-Length", "400000000"}}, .body = "{", .hang_up = true});
  e2e::ApiHome home(api);
  struct Case {
    const char* command;
    const char* progress;
    std::string want_failure;
    const char* limits = "";  // the shell's limits on the run
  };
  const Case cases[] = {
      {"regions", "Listing regions",
       "Get " + api.URL() +
           "/v1/regions?version=2019-01-01: the answer's body is larger than the limit of 512 MiB"},
      {"keys", "Listing keys",
       "Get " + api.URL() +
           "/v1/keys?start=t2&version=2019-01-01: the answers' bodies together are larger than "
           "the limit of 512 MiB"},
      {"images", "Listing images",
       "Get " + api.URL() +
           "/v1/images?version=2019-01-01: the answer ended 399999999 bytes short of its length of "
           "400000000",
       // Room for the program and 64 MiB, none for the 381 MiB announced.
       "ulimit -v 300000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Where a memory limit would not be the plug-in's alone, the row runs without one.
    const std::string limits = support::MemoryLimitsHold() ? c.limits : "";
    auto r = support::RunLimited(home, {c.command}, limits, "120");
    EXPECT_EQ(r.out, c.progress + std::string(kAsUser) + "FAILED\n" + c.want_failure + "\n\n");
    EXPECT_EQ(r.exit_code, 1);
  }
}

// No request asks for a transfer coding but chunked, and libcurl before 8.1 unpacks gzip unasked:
// 99 KB that unpack to 100 MiB are refused when the head ends, wherever libcurl ends it, the
// coding named, and the run's peak stays that of a small answer. A chunked answer is read as ever.
TEST(ExchangeLimits, AnAnswerInATransferCodingNobodyAskedForIsRefusedBeforeItIsUnpacked) {
  const std::string gzip = support::GzipOfBlanks(406'424);  // 104,857,393 blanks
  const auto chunked = [](const std::string& bytes) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 16384) {
      const std::string piece = bytes.substr(at, 16384);
      char size[16];
      const auto end = std::to_chars(size, size + sizeof size, piece.size(), 16).ptr;
      out += std::string(size, end) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
  };
  // A head written whole, ended or read as libcurl ends and reads it; the fake server's own
  // answer trails the body.
  const auto whole = [](const std::string& head, const std::string& body) {
    return support::Answer{.hang_up = true, .interim = "HTTP/1.1 200 OK\r\n" + head + body};
  };
  struct Case {
    const char* name;
    support::Answer answer;
    const char* want_named;  // "": the answer is read
  };
  const Case cases[] = {
      {"chunked",
       {.header = {{"Transfer-Encoding", "chunked"}},
        .body = chunked(R"({"keys":[{"id":"k1","name":"one"}]})"),
        .hang_up = true},
       ""},
      {"gzip", {.header = {{"Transfer-Encoding", "gzip"}}, .body = gzip, .hang_up = true}, "gzip"},
      {"gzip, chunked",
       {.header = {{"Transfer-Encoding", "gzip, chunked"}}, .body = chunked(gzip), .hang_up = true},
       "gzip"},
      {"a head that ends at CR CR LF", whole("Transfer-Encoding: gzip\r\n\r\r\n", gzip), "gzip"},
      {"a head that ends at a line of CR and more",
       whole("Transfer-Encoding: gzip\r\n\rX: 1\r\n", gzip), "gzip"},
      {"a status line's look-alike after the coding",
       whole("Transfer-Encoding: gzip\r\nHTTP/1.1 200 OK: x\r\n\r\n", gzip), "gzip"},
      {"the coding on a second Transfer-Encoding line",
       whole("Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n", chunked(gzip)),
       "gzip"},
  };
  long small_peak_kib = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer api;
    api.On("GET", "/v1/keys").Reply(c.answer);
    e2e::ApiHome home(api);
    const auto r = home.Run({"keys"});
    if (*c.want_named == '\0') {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_NE(r.out.find("k1   one"), std::string::npos) << r.out;
      small_peak_kib = r.peak_kib;
      continue;
    }
    EXPECT_EQ(r.out, std::string("Listing keys") + kAsUser + "FAILED\nGet " + api.URL() +
                         "/v1/keys?version=2019-01-01: the answer's transfer coding \"" +
                         c.want_named + "\" was not asked for\n\n");
    EXPECT_EQ(r.exit_code, 1);
    // AddressSanitizer keeps freed blocks back for a while: there the peak says little.
    if (!support::kAddressSanitizer) {
      EXPECT_LT(r.peak_kib, small_peak_kib + 16 * 1024) << "unpacked: " << r.peak_kib << " KiB";
    }
  }
}

}  // namespace
