// The scripted transport gives each expected exchange once: a client that asks for a page again
// gets an error and a failure of the test that names the request, so that it cannot loop.
#include "support/fake_transport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FakeTransport, ARequestPastTheScriptFailsTheTestAndEndsTheClient) {
  const std::string url = "http://127.0.0.1:1/v1/images?start=t1";
  const auto asked_twice = [&] {
    support::FakeTransport transport;
    transport.Expect("GET", url, {.body = "same page"});
    const platform::http::Request request{.method = "GET", .url = url};
    const auto first = transport.RoundTrip(request);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "same page");
    EXPECT_FALSE(transport.RoundTrip(request));
  };
  EXPECT_NONFATAL_FAILURE(asked_twice(), "unexpected request: GET " + url);
}

}  // namespace
