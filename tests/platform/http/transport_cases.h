// What the transport's tests share: a clean environment, one round trip, and the check of an answer
// read or refused.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/http/http.h"
#include "support/scoped_env.h"

namespace platform::http {

// No proxy and no trust settings from the machine the tests run on.
inline support::ScopedEnv CleanEnv() {
  return support::ScopedEnv{{"HTTP_PROXY", std::nullopt},    {"http_proxy", std::nullopt},
                            {"HTTPS_PROXY", std::nullopt},   {"https_proxy", std::nullopt},
                            {"NO_PROXY", std::nullopt},      {"no_proxy", std::nullopt},
                            {"SSL_CERT_FILE", std::nullopt}, {"SSL_CERT_DIR", std::nullopt}};
}

inline Result<Response> Send(Request request, Options options = {}) {
  return NewTransport(options)->RoundTrip(request);
}

// The answer read, with the body "{}", or refused with `want_error` ("": read).
inline void ExpectReadOrRefused(const Result<Response>& got, const std::string& want_error) {
  if (want_error.empty()) {
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "{}");
    return;
  }
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, want_error);
  EXPECT_EQ(got.error().kind, ErrorKind::kNetwork);
}

}  // namespace platform::http
