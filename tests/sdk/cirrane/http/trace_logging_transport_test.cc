// The trace-logging transport: the dumps it writes around real and scripted exchanges.
#include "sdk/cirrane/http/trace_logging_transport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "platform/base64/base64.h"
#include "platform/http/http.h"
#include "sdk/cirrane/trace/trace.h"
#include "sdk/i18n/i18n.h"
#include "support/fake_server.h"
#include "support/fake_ui.h"
#include "support/process_state.h"
#include "support/scoped_env.h"

namespace sdk::cirrane::http {
namespace {

namespace ph = platform::http;
using std::chrono::system_clock;

// Traces into a buffer in a chosen time zone and colour setting for the test's scope.
class TraceCapture {
 public:
  // tz_ sets TZ before this body runs, and tzset() then makes the C library's local-time functions
  // take it up. With the default arguments the dumps are in UTC and carry no colour sequences.
  explicit TraceCapture(const char* tz = "UTC", const char* color = "false")
      : tz_{{"TZ", tz}}, color_(color) {
    tzset();
    i18n::InitAtStart();
  }
  const std::string& text() const { return buffer_.str(); }

 private:
  // Members are destroyed in reverse order, so this one has to stay first to go last. Below tz_,
  // its tzset() would still read the test's zone and leave it behind for later tests.
  struct ZoneReset {
    ~ZoneReset() { tzset(); }  // after tz_ has put the variable back
  } reset_;
  support::ScopedEnv tz_;
  support::ColorEnv color_;
  // Declared above tracing_, which is handed this writer, so that the buffer exists before tracing
  // starts and is still there when it ends.
  support::BufferWriter buffer_;
  support::ScopedTraceLogger tracing_{buffer_};
};

// Answers every request with `answer`, or fails as `error` says.
class ScriptedTransport : public ph::Transport {
 public:
  explicit ScriptedTransport(platform::Result<ph::Response> answer) : answer_(std::move(answer)) {}
  platform::Result<ph::Response> RoundTrip(const ph::Request&) override { return answer_; }

 private:
  platform::Result<ph::Response> answer_;
};

// Gives `start`, then `start` plus `step` each time after.
Clock SteppingClock(system_clock::time_point start, std::chrono::microseconds step) {
  // Copies of the clock share this one time point through the pointer. Captured by value it would
  // be const inside the lambda, and each copy would keep its own time.
  auto next = std::make_shared<system_clock::time_point>(start);
  return [next, step] {
    // Read before the step is added, so that the first call gives `start` itself. With a step of
    // 1.5006 s the second call gives `start` plus 1.5006 s.
    const auto now = *next;
    *next += step;
    return now;
  };
}

TEST(TraceLoggingTransport, ARealExchangeIsDumpedWithEverySecretHidden) {
  TraceCapture capture;
  support::FakeServer server;
  server.On("POST", "/identity/token")
      .Reply(200, R"({"access_token":"A2SECRET","refresh_token":"R2SECRET","token_type":"Bearer"})",
             {{"Content-Type", "application/json"}});
  const std::string basic = "Basic " + platform::base64::Encode("cq:tq");
  const std::string form =
      "grant_type=refresh_token&refresh_token=R1SECRET&response_type=cloud_iam";
  TraceLoggingTransport transport(ph::NewTransport({}));
  // One exchange carries secrets in two headers, in a form field and in two JSON fields of the
  // reply.
  auto got = transport.RoundTrip({.method = "POST",
                                  .url = server.URL() + "/identity/token?x=1",
                                  .header = {{"Authorization", basic},
                                             {"X-Auth-Refresh-Token", "R0SECRET"},
                                             {"Content-Type", "application/x-www-form-urlencoded"}},
                                  .body = form});
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_NE(got->body.find("A2SECRET"), std::string::npos);  // the caller's copy is whole

  const std::string& text = capture.text();
  // The planted tokens all contain SECRET, so one search covers them. The basic credentials would
  // appear in their encoded form, so that is what the second search looks for.
  for (const std::string& secret : {std::string("SECRET"), platform::base64::Encode("cq:tq")}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
  }
  const std::string port = std::to_string(server.port());
  // Hidden header lines end in a bare \n while untouched ones keep \r\n, so the pattern spells out
  // each ending. Content-Length is that of the form as sent, not of the longer text shown once the
  // token is replaced. Times are matched by shape, since this transport is given no scripted
  // clock.
  const std::regex want(
      "\nREQUEST: \\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\]\n"
      "POST /identity/token\\?x=1 HTTP/1.1\r\n"
      "Host: 127.0.0.1:" +
      port +
      "\r\n"
      "Content-Length: " +
      std::to_string(form.size()) +
      "\r\n"
      "Authorization: \\[PRIVATE DATA HIDDEN\\]\n"
      "X-Auth-Refresh-Token: \\[PRIVATE DATA HIDDEN\\]\n"
      "Content-Type: application/x-www-form-urlencoded\r\n"
      "\r\n"
      "grant_type=refresh_token&refresh_token=\\[PRIVATE DATA HIDDEN\\]&response_type=cloud_iam\n"
      "\nRESPONSE: \\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\] Elapsed: \\d+ms\n"
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(got->body.size()) +
      "\r\n"
      "\r\n"
      "\\{\"access_token\":\"\\[PRIVATE DATA HIDDEN\\]\",\"refresh_token\":\"\\[PRIVATE DATA "
      "HIDDEN\\]\",\"token_type\":\"Bearer\"\\}\n");
  // regex_match needs the whole text to fit, so stray output before, between or after the two
  // dumps fails too.
  EXPECT_TRUE(std::regex_match(text, want)) << text;
}

TEST(TraceLoggingTransport, TimesAreLocalAtWholeSecondsAndShortExchangesTakeZeroMilliseconds) {
  struct Case {
    const char* tz;
    const char* color;
    std::chrono::microseconds step;
    std::string want;
  };
  const std::string response = "HTTP/1.1 204 No Content\r\nX-A: 1\r\n\r\n\n";
  // In a POSIX TZ value a positive offset lies west of Greenwich, so CET-1 is +01:00 and XST+03:30
  // is -03:30. Stamps drop the fraction while the elapsed time is rounded: the second row answers
  // at 09.250 + 1.5006 = 10.7506 s, shown as :10, and 1500.6 ms becomes 1501. The first row's 0.4
  // ms becomes 0. A further clock reading between the two dumps would add a step and break these
  // numbers.
  const Case cases[] = {
      {"UTC", "false", std::chrono::microseconds(400),
       "\nREQUEST: [2019-03-07T13:05:09Z]\nGET /v1/regions?version=2019-01-01 HTTP/1.1\r\n"
       "Host: api.test:8443\r\nAccept: application/json\r\n\r\n\n"
       "\nRESPONSE: [2019-03-07T13:05:09Z] Elapsed: 0ms\n" +
           response},
      {"CET-1", "false", std::chrono::microseconds(1'500'600),
       "\nREQUEST: [2019-03-07T14:05:09+01:00]\nGET /v1/regions?version=2019-01-01 HTTP/1.1\r\n"
       "Host: api.test:8443\r\nAccept: application/json\r\n\r\n\n"
       "\nRESPONSE: [2019-03-07T14:05:10+01:00] Elapsed: 1501ms\n" +
           response},
      {"XST+03:30", "true", std::chrono::microseconds(2'000),
       "\n\x1b[1mREQUEST:\x1b[0m [2019-03-07T09:35:09-03:30]\nGET /v1/regions?version=2019-01-01 "
       "HTTP/1.1\r\nHost: api.test:8443\r\nAccept: application/json\r\n\r\n\n"
       "\n\x1b[1mRESPONSE:\x1b[0m [2019-03-07T09:35:09-03:30] \x1b[1mElapsed:\x1b[0m 2ms\n" +
           response},
  };
  // 2019-03-07T13:05:09.250Z
  const auto start = system_clock::from_time_t(1551963909) + std::chrono::milliseconds(250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    TraceCapture capture(c.tz, c.color);
    TraceLoggingTransport transport(
        std::make_unique<ScriptedTransport>(
            ph::Response{.status = 204, .reason = "No Content", .header = {{"X-A", "1"}}}),
        SteppingClock(start, c.step));
    // The fragment #f must not reach the request line, while the port stays in Host.
    ASSERT_TRUE(transport.RoundTrip({.method = "GET",
                                     .url = "https://api.test:8443/v1/regions?version=2019-01-01#f",
                                     .header = {{"Accept", "application/json"}}}));
    EXPECT_EQ(capture.text(), c.want);
  }
}

TEST(TraceLoggingTransport, AMultipartBodyIsHidden) {
  TraceCapture capture;
  TraceLoggingTransport transport(std::make_unique<ScriptedTransport>(ph::Response{.status = 200}));
  ASSERT_TRUE(transport.RoundTrip({.method = "POST",
                                   .url = "https://api.test/upload",
                                   .header = {{"Content-Type", "multipart/form-data; boundary=b"}},
                                   .body = "--b\r\nsecret file\r\n--b--\r\n"}));
  const std::string& text = capture.text();
  EXPECT_EQ(text.find("secret file"), std::string::npos) << text;
  // The headers stay readable and a single notice takes the place of the body, boundaries
  // included. Matching on into "RESPONSE: [" shows that nothing else follows the notice.
  EXPECT_NE(text.find("Content-Type: multipart/form-data; boundary=b\r\n\r\n\n"
                      "[MULTIPART/FORM-DATA CONTENT HIDDEN]\n\nRESPONSE: ["),
            std::string::npos)
      << text;
}

TEST(TraceLoggingTransport, AFailedConnectionLeavesTheRequestDumpAloneAndItsErrorUnchanged) {
  TraceCapture capture;
  support::FakeServer closed({.mode = support::Mode::kClosedPort});
  TraceLoggingTransport transport(ph::NewTransport({}));
  auto got = transport.RoundTrip({.method = "GET", .url = closed.URL() + "/v1/regions"});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, platform::ErrorKind::kConnect);
  const std::string& text = capture.text();
  // The request dump is present although no connection was made, so it cannot depend on an answer
  // arriving.
  EXPECT_NE(text.find("GET /v1/regions HTTP/1.1\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("RESPONSE:"), std::string::npos) << text;
  // The failure reaches the caller through the result and is not written to the trace as well.
  EXPECT_EQ(text.find(got.error().message), std::string::npos) << text;
}

TEST(RequestHead, TheTargetIsPathAndQueryOfTheURL) {
  struct Case {
    const char* url;
    const char* want_line;
  };
  // A missing path becomes "/", even in front of a query. User info and fragment are dropped, and
  // a port appears in Host when the URL names one. %2F stays encoded, since decoding it would turn
  // it into a path separator.
  const Case cases[] = {
      {"https://h.test", "GET / HTTP/1.1\r\nHost: h.test\r\n"},
      {"https://h.test?a=1", "GET /?a=1 HTTP/1.1\r\nHost: h.test\r\n"},
      {"http://u@h.test:81/p/%2F?q#frag", "GET /p/%2F?q HTTP/1.1\r\nHost: h.test:81\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(RequestHead({.method = "GET", .url = c.url}),
              std::string(c.want_line) + "\r\n");
  }
}

}  // namespace
}  // namespace sdk::cirrane::http
