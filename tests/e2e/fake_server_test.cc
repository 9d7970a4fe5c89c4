// The loopback server's own checks: what it fails a test for, and how it ends a client that
// would ask it for the same thing without end.
#include "support/fake_server.h"

#include <arpa/inet.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/http/http.h"
#include "support/fake_api.h"

namespace {

using support::kMostAnswersPerRoute;

// A client that asks for `target` again and again on one kept connection until it is answered
// other than 200 (the program's transport takes a fresh connection for each request, which is
// far slower). It gives up one request past the server's bound, so that a bound that does not
// hold fails the test rather than hanging it.
struct Asked {
  int ok = 0;  // the answers 200 before the first other one
  int status = 0;
  std::string body;
};

Asked AskUntilRefused(int port, const std::string& target) {
  Asked asked;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "cannot connect to port " << port;
    if (fd >= 0) close(fd);
    return asked;
  }
  const std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer t\r\n\r\n";
  std::string buffer;
  const auto read_more = [&] {
    char chunk[4096];
    const long got = recv(fd, chunk, sizeof chunk, 0);
    if (got > 0) buffer.append(chunk, static_cast<std::size_t>(got));
    return got > 0;
  };
  for (int i = 0; i <= kMostAnswersPerRoute; ++i) {
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<long>(request.size())) {
      ADD_FAILURE() << "the server closed the connection after " << i << " answers";
      break;
    }
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos && read_more()) {
    }
    const std::size_t length_at = buffer.find("Content-Length: ");
    if (end == std::string::npos || length_at > end) {
      ADD_FAILURE() << "no whole answer after " << i << " answers: " << buffer;
      break;
    }
    const std::size_t length = std::stoul(buffer.substr(length_at + 16));
    while (buffer.size() < end + 4 + length && read_more()) {
    }
    asked.status = std::stoi(buffer.substr(9, 3));
    asked.body = buffer.substr(end + 4, length);
    buffer.erase(0, end + 4 + length);
    if (asked.status != 200) break;
    ++asked.ok;
  }
  close(fd);
  return asked;
}

TEST(FakeServer, FailsTheTestForAScriptedAnswerNoRequestTook) {
  const auto one_of_two = [] {
    support::FakeServer server;
    server.On("GET", "/pages").Reply(200, "first").Reply(201, "second");
    const auto got = platform::http::NewTransport({})->RoundTrip(
        {.method = "GET", .url = server.URL() + "/pages"});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "first");
  };
  EXPECT_NONFATAL_FAILURE(one_of_two(),
                          "scripted answer never given: GET /pages, answer 2 of 2 (201)");
}

// A route's last answer is given again and again: a client whose guard against a repeated page
// is lost would ask for it without end, and the test would hang or run out of memory.
TEST(FakeServer, EndsAClientThatAsksOnePathWithoutEndAndFailsTheTestByItsRoute) {
  const std::string asked_past =
      "GET /v1/images asked " + std::to_string(kMostAnswersPerRoute + 1) + " times";
  struct Case {
    const char* name;
    std::function<void(support::FakeServer&)> script;
  };
  const Case cases[] = {
      {"a scripted route",
       [](support::FakeServer& s) { s.On("GET", "/v1/images").Reply(200, "same page"); }},
      {"the fallback",
       [](support::FakeServer& s) {
         s.Fallback([](const support::RecordedRequest&) {
           return support::Answer{.status = 200, .body = "same page"};
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto without_end = [&] {
      support::FakeServer server;
      c.script(server);
      const Asked asked = AskUntilRefused(server.port(), "/v1/images?start=t1");
      EXPECT_EQ(asked.ok, kMostAnswersPerRoute);
      EXPECT_EQ(asked.status, 500);
      EXPECT_EQ(asked.body, "fake server: " + asked_past);
    };
    EXPECT_NONFATAL_FAILURE(without_end(), "fake server: " + asked_past + "; past " +
                                               std::to_string(kMostAnswersPerRoute) +
                                               " each was answered 500");
  }
}

// Its pages are the API's, whose first page a client can ask for again and again.
TEST(FakeServer, TheStatefulApiEndsAClientThatAsksForItsFirstPageWithoutEnd) {
  const auto without_end = [] {
    support::FakeApi api;
    const Asked asked = AskUntilRefused(api.port(), "/v1/images?version=2019-01-01");
    EXPECT_EQ(asked.ok, kMostAnswersPerRoute);
    EXPECT_EQ(asked.status, 500);
  };
  EXPECT_NONFATAL_FAILURE(without_end(), "fake server: GET /v1/images asked " +
                                             std::to_string(kMostAnswersPerRoute + 1) + " times");
}

// The scripts' server answers a benchmark's thousands of pages.
TEST(FakeServer, AServerWithoutABoundAnswersPastIt) {
  support::FakeServer server({.most_answers = std::nullopt});
  server.On("GET", "/v1/images").Reply(200, "same page");
  EXPECT_EQ(AskUntilRefused(server.port(), "/v1/images").ok, kMostAnswersPerRoute + 1);
  support::FakeApi api({.most_answers = std::nullopt});
  EXPECT_EQ(AskUntilRefused(api.port(), "/v1/images?version=2019-01-01").ok,
            kMostAnswersPerRoute + 1);
}

}  // namespace
