// What the client operation tests share: a call of one client method as a value, the one
// exchange it makes with a scripted transport, and the check of an operation's request and of
// what each status of its answer gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/client_base.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/plugin/plugin_context.h"
#include "support/fake_context.h"
#include "support/fake_transport.h"

namespace operation_cases {

inline constexpr char kBase[] = "https://127.0.0.1:8443/v1";

// One client method called with its parameter record on a client of its own package, made over
// the transport given; only whether it failed, and how, is kept.
using Call =
    std::function<platform::Result<void>(sdk::plugin::PluginContext&, platform::http::Transport&)>;

template <class C, class P, class S>
Call Calls(platform::Result<S> (C::*method)(const P&), P params) {
  return [method, params = std::move(params)](
             sdk::plugin::PluginContext& context,
             platform::http::Transport& transport) -> platform::Result<void> {
    auto client = client::MakeClient<C>(context, &transport, "127.0.0.1:8443/v1");
    platform::Result<S> got = (*client.*method)(params);
    if (!got) return got.error();
    return {};
  };
}

// The outcome of `call`, whose one request must be `method` to the base followed by `url`,
// answered with `reply`; the body it sent goes to `sent` (none when nothing was sent).
inline platform::Result<void> Answer(const Call& call, const std::string& method,
                                     const std::string& url, support::FakeTransport::Reply reply,
                                     std::optional<std::string>* sent = nullptr) {
  auto context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  transport.Expect(method, kBase + url, std::move(reply));
  platform::Result<void> got = call(*context, transport);
  if (sent != nullptr && !transport.Requests().empty()) *sent = transport.Requests()[0].body;
  return got;
}

inline const std::string kDoc =
    R"({"errors":[{"message":"Nope"},{"message":"Two","more_info":"u"}]})";
inline const std::string kDocText = "Nope\nTwo For more details, refer to u\n";
inline const std::optional<std::string> kNoBody;

// One operation: the call, the request it must send, and its statuses.
struct OperationCase {
  const char* name;
  Call call;
  const char* method;
  std::string url;  // after the base
  std::optional<std::string> body;
  int success;
  std::vector<int> errors;
};

inline platform::Result<void> Answer(const OperationCase& c, support::FakeTransport::Reply reply) {
  std::optional<std::string> sent;
  platform::Result<void> got = Answer(c.call, c.method, c.url, std::move(reply), &sent);
  EXPECT_EQ(sent, c.body);
  return got;
}

inline std::string ServerError(int status, const std::string& body) {
  return "Error response from server. Status code: " + std::to_string(status) +
         "; description: " + body + ".";
}

// The request of `c` answered by its success status, by each listed error status with and
// without a document, by a success status it does not list and by the error statuses it does
// not list.
inline void CheckOperation(const OperationCase& c) {
  SCOPED_TRACE(c.name);
  const platform::Result<void> ok =
      Answer(c, {.status = c.success, .body = c.success == 204 ? "" : "{}"});
  EXPECT_TRUE(ok) << ok.error().message;
  if (c.success == 204) {
    // The server has done what was asked, whatever the body says.
    for (const std::string& body : {kDoc, std::string("not JSON")}) {
      const platform::Result<void> done = Answer(c, {.status = 204, .body = body});
      EXPECT_TRUE(done) << done.error().message;
    }
  }

  for (int status : c.errors) {
    SCOPED_TRACE(status);
    const platform::Result<void> listed = Answer(c, {.status = status, .body = kDoc});
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().message, kDocText);
    EXPECT_EQ(listed.error().kind, platform::ErrorKind::kApi);
    // A listed status reads its body as its own record: an empty one has no text at all.
    const platform::Result<void> empty = Answer(c, {.status = status});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "");
    const platform::Result<void> garbled = Answer(c, {.status = status, .body = "<html>"});
    ASSERT_FALSE(garbled);
    EXPECT_TRUE(garbled.error().message.starts_with("json: ")) << garbled.error().message;
  }

  // A success status that is not the operation's own is no success.
  const int other = c.success == 200 ? 201 : 200;
  const platform::Result<void> unlisted = Answer(c, {.status = other, .body = "{}"});
  ASSERT_FALSE(unlisted);
  EXPECT_EQ(unlisted.error().message, ServerError(other, "{}"));
  // Nor is any error status it does not list: its document when it has one, else the server
  // error with the raw body, empty or not.
  for (int status : {400, 404, 500, 504}) {
    if (std::find(c.errors.begin(), c.errors.end(), status) != c.errors.end()) continue;
    SCOPED_TRACE(status);
    const platform::Result<void> document = Answer(c, {.status = status, .body = kDoc});
    ASSERT_FALSE(document);
    EXPECT_EQ(document.error().message, kDocText);
    const platform::Result<void> bare = Answer(c, {.status = status, .body = "Not Found"});
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error().message, ServerError(status, "Not Found"));
    const platform::Result<void> empty = Answer(c, {.status = status});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, ServerError(status, ""));
  }
}

}  // namespace operation_cases
