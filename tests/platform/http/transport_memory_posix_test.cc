// The libcurl transport where memory runs out, under a limit on the process's address space,
// which POSIX systems set and Windows has none of.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "platform/http/http.h"
#include "platform/http/transport_cases.h"
#include "support/fake_server.h"
#include "support/run.h"

namespace platform::http {
namespace {

using support::FakeServer;

// Memory that runs out while an answer is read ends that exchange in words of its own, and the
// process goes on. The room is this process's own, a little past what it holds already: a
// server's first exchange has made what its threads need beforehand.
TEST(Transport, AnAnswerThatMemoryCannotHoldEndsOnlyItsExchange) {
  if (!support::MemoryLimitsHold()) GTEST_SKIP() << "a memory limit here is not the test's alone";
  auto env = CleanEnv();
  FakeServer server;
  server.On("GET", "/small").Reply(200, "{}");
  server.On("GET", "/large")
      .Reply({.header = {{"Content-Length", "100000000"}}, .body = "{", .hang_up = true});
  ASSERT_TRUE(Send({.method = "GET", .url = server.URL() + "/small"}));
  const std::string status = support::ReadFile("/proc/self/status");
  const std::size_t at = status.find("VmSize:");
  ASSERT_NE(at, std::string::npos);
  const unsigned long long held_kib = std::stoull(status.substr(at + 7));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = (held_kib << 10) + (std::size_t{40} << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  Result<Response> got = Send({.method = "GET", .url = server.URL() + "/large"});
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "out of memory for the answer");
  EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
  ASSERT_TRUE(Send({.method = "GET", .url = server.URL() + "/small"}));
}

}  // namespace
}  // namespace platform::http
