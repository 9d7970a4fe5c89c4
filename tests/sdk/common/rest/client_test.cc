// The REST client against the loopback fake server, through the real transport.
#include "sdk/common/rest/client.h"

#include <gtest/gtest.h>

#include "support/fake_server.h"
#include "support/fake_ui.h"

namespace sdk::common::rest {

struct Thing {
  std::string Name;
};

}  // namespace sdk::common::rest

// Specialised at global scope, because a template can be specialised only from a namespace that
// encloses its own, and ahead of the tests, which need the mapping from the JSON member name to
// Name when they decode a Thing.
template <>
struct platform::json::RecordTraits<sdk::common::rest::Thing> {
  static constexpr auto kFields = std::tuple{Field("name", &sdk::common::rest::Thing::Name)};
};

namespace sdk::common::rest {
namespace {

using support::FakeServer;

TEST(Client, StatusDecidesBetweenResultAndErrorResponse) {
  struct Case {
    int status;
    std::string body;
    bool with_error_target;
    std::string want_error;  // "" when Do succeeds
    std::string want_name;   // decoded into the result, or into the error target
  };
  // 299 and 300 lie on either side of the border between result and error. A body of blanks counts
  // as empty, and decoding stops after the first JSON value. With an error target, a body that
  // decodes into it makes Do succeed even at 404, while an empty or undecodable one falls back to
  // the plain error response.
  const Case cases[] = {
      {200, R"({"name":"a"})", false, "", "a"},
      {299, R"({"name":"b"} and whatever follows)", false, "", "b"},
      {201, "  \r\n ", false, "empty response body", ""},
      {200, "", false, "empty response body", ""},
      {200, "not json", false, "json: ", ""},  // the parser's own words follow
      {300, "moved", false, "Error response from server. Status code: 300; message: moved", ""},
      {404, "", true, "Error response from server. Status code: 404; message: ", ""},
      {404, "gone", true, "Error response from server. Status code: 404; message: gone", ""},
      {404, R"({"name":"missing"})", true, "", "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    FakeServer server;
    server.On("GET", "/thing").Reply(c.status, c.body);
    Thing result, error;
    Target error_target;
    // An empty Target means none was given; otherwise it leads to error, which therefore has to
    // outlive the call.
    if (c.with_error_target) error_target = Target(error);
    auto got = NewClient().Do(GetRequest(server.URL() + "/thing"), result, error_target);
    if (!c.want_error.empty()) {
      ASSERT_FALSE(got);
      if (c.want_error == "json: ") {
        EXPECT_TRUE(got.error().message.starts_with(c.want_error)) << got.error().message;
      } else {
        EXPECT_EQ(got.error().message, c.want_error);
      }
      if (c.status >= 300) {
        EXPECT_EQ(got.error().kind, platform::ErrorKind::kErrorResponse);
        EXPECT_EQ(got.error().status, c.status);
        EXPECT_EQ(got.error().body, c.body);
      }
      continue;
    }
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(c.with_error_target ? error.Name : result.Name, c.want_name);
  }
}

TEST(Client, WithoutAResultTheBodyIsLeftAndASinkTakesItWhole) {
  FakeServer server;
  server.On("GET", "/empty").Reply(200, "");
  server.On("GET", "/raw").Reply(200, "raw \x01 bytes");
  // Without a result an empty body is no error, unlike in the table above, as there is nothing to
  // decode.
  EXPECT_TRUE(NewClient().Do(GetRequest(server.URL() + "/empty")));

  support::BufferWriter sink;
  auto got = NewClient().Do(GetRequest(server.URL() + "/raw"), sink);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(sink.str(), "raw \x01 bytes");
  EXPECT_EQ(sink.writes(), 1u);
}

TEST(Client, DefaultHeadersFillOnlyWhatTheRequestLacks) {
  FakeServer server;
  server.On("POST", "/form").Reply(204);
  // Names are matched without regard to case, so user-agent on the request keeps the default
  // User-Agent out. The form's own content type likewise wins over text/plain, and both
  // Accept-Language values are sent, as the request sets no such header.
  Client client{.DefaultHeader = {{"Accept-Language", {"fr-FR", "fr"}},
                                  {"User-Agent", {"default agent"}},
                                  {"Content-Type", {"text/plain"}}}};
  auto got = client.Do(PostRequest(server.URL() + "/form")
                           .Set("user-agent", "own agent")
                           .Field("grant_type", "refresh_token"));
  ASSERT_TRUE(got) << got.error().message;
  const support::RecordedRequest sent = server.Requests().at(0);
  EXPECT_EQ(sent.Header("User-Agent"), "own agent");
  EXPECT_EQ(sent.Count("User-Agent"), 1);
  EXPECT_EQ(sent.Count("Accept-Language"), 2);
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.Header("Accept"), "application/json");
  EXPECT_EQ(sent.body, "grant_type=refresh_token");

  server.On("GET", "/plain").Reply(204);
  ASSERT_TRUE(NewClient().Do(GetRequest(server.URL() + "/plain")));
  const support::RecordedRequest plain = server.Requests().at(1);
  EXPECT_EQ(plain.Header("Accept"), "application/json");
  // Supplied even for a GET without a body when neither the request nor a default names a type.
  EXPECT_EQ(plain.Header("Content-Type"), "application/json");
}

TEST(Client, NothingIsSentForARequestThatCannotBeBuiltOrALineBreakInADefault) {
  FakeServer server;
  // Written out as it is, this value would end its line and make b: c a header of its own.
  EXPECT_FALSE(NewClient().Do(GetRequest(server.URL() + "/x").Set("Authorization", "a\r\nb: c")));
  Client client{.DefaultHeader = {{"X-Default", {"a\nb"}}}};
  // The request itself is in order here, so the refusal comes from the client's default header
  // alone.
  EXPECT_FALSE(client.Do(GetRequest(server.URL() + "/x")));
  EXPECT_TRUE(server.Requests().empty());
}

TEST(Client, ATransportFailureComesBackUnchanged) {
  FakeServer closed({.mode = support::Mode::kClosedPort});
  Thing result;
  auto got = NewClient().Do(GetRequest(closed.URL() + "/"), result);
  ASSERT_FALSE(got);
  // The kind stays kConnect and is not turned into kErrorResponse, since no response came whose
  // status could be reported.
  EXPECT_EQ(got.error().kind, platform::ErrorKind::kConnect);
}

}  // namespace
}  // namespace sdk::common::rest
