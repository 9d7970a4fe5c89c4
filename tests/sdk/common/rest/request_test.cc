/*
 * Checks how chained calls on GetRequest and PostRequest end up as a URL, a header and a body. The
 * setters gather parts, and Build turns them into either a finished request or an error with a
 * message. BuildWithDefaults takes such a request plus a header map and adds what the request
 * lacks before the same checks run. The tests compare exact bytes, so a change of order, letter
 * case or escaping shows up as a failure.
 */
#include "sdk/common/rest/request.h"

#include <gtest/gtest.h>

#include "sdk/i18n/i18n.h"

namespace sdk::common::rest {
namespace {

using platform::http::HeaderValue;

TEST(RequestBuild, QueryValuesJoinTheURLsOwnWithNamesSorted) {
  // The query is added as b then a, yet comes out sorted by name. Within the name a, the URL's own
  // value 1 stays ahead of the added 2, and the space in "x y" is written as a plus sign.
  auto built = GetRequest("https://h/p?a=1").Query("b", "x y").Query("a", "2").Build();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->url, "https://h/p?a=1&a=2&b=x+y");
  EXPECT_EQ(built->method, "GET");
  EXPECT_FALSE(built->body);
}

TEST(RequestBuild, AURLWithoutAddedQueryGoesOutAsWritten) {
  // Nothing is sorted or escaped anew when no query is added: z stays before a, and the lower-case
  // escapes %2f and %7e survive.
  auto built = GetRequest("https://h/a%2fb?z=1&a=%7e").Build();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->url, "https://h/a%2fb?z=1&a=%7e");
}

TEST(RequestBuild, BodyRules) {
  // Text given to Body is sent as it stands, quotes included; it is not encoded as JSON a second
  // time.
  auto text = PostRequest("https://h").Body("\"raw\"").Build();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->body, "\"raw\"");

  // Form fields win over Body whatever the order of the calls. They are sorted by name, and the &
  // inside a value becomes %26, since a bare one would start a new field.
  auto form = PostRequest("https://h").Field("b", "2").Field("a", "x&y").Body("ignored").Build();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->body, "a=x%26y&b=2");
  EXPECT_EQ(HeaderValue(form->header, "Content-Type"), "application/x-www-form-urlencoded");

  auto json = PostRequest("https://h").JSONBody(platform::json::Value("a<b")).Build();
  ASSERT_TRUE(json);
  EXPECT_EQ(json->body, R"("a\u003cb")");
}

TEST(RequestBuild, MultipartHoldsFilesThenFields) {
  // One File call is enough to make the body multipart. The quote in the part name and the
  // backslash in the file name each get a backslash before them, so they can't end the quoted text
  // early. The caller's content type gives way, because the header has to announce the boundary
  // that the body uses.
  auto built = PostRequest("https://h")
                   .File("up\"load", {.Name = "a\\b.txt", .Content = "DATA"})
                   .Field("f", "v")
                   .Set("content-type", "ignored")
                   .Build();
  ASSERT_TRUE(built);
  const std::string type(HeaderValue(built->header, "Content-Type"));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u);
  // The boundary isn't known beforehand, so it is taken from the header and the expected body is
  // built around it. This also proves that header and body agree on it.
  const std::string boundary = type.substr(type.find('=') + 1);
  EXPECT_EQ(*built->body,
            "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"up\\\"load\"; filename=\"a\\\\b.txt\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\nDATA\r\n--" +
                boundary + "\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nv\r\n--" +
                boundary + "--\r\n");
}

// Add appends a line and Set replaces the lines of that name, both without regard to letter case.
// Thus x-one: 1 followed by X-ONE: 2 leaves the single line X-One: 2, while both languages stay,
// in the order added.
TEST(RequestBuild, HeadersAreCanonicalAndKeepEveryValue) {
  auto built = GetRequest("https://h")
                   .Add("accept-language", "de")
                   .Add("Accept-Language", "en")
                   .Add("x-one", "1")
                   .Set("X-ONE", "2")
                   .Build();
  ASSERT_TRUE(built);
  const platform::http::Header want = {
      {"Accept-Language", "de"}, {"Accept-Language", "en"}, {"X-One", "2"}};
  EXPECT_EQ(built->header, want);
}

TEST(RequestBuild, RefusesWhatWouldChangeTheRequestOnTheWire) {
  auto header = GetRequest("https://h").Set("Authorization", "Bearer a\r\nX-Evil: 1").Build();
  ASSERT_FALSE(header);
  // The message has to name the header but must not repeat the text that followed the line break
  // in its value.
  EXPECT_EQ(header.error().message.find("X-Evil"), std::string::npos);
  EXPECT_NE(header.error().message.find("Authorization"), std::string::npos);
  // The explicit length of 3 keeps the NUL inside the string; without it the text would end after
  // x.
  EXPECT_FALSE(GetRequest("https://h").Set("A", std::string("x\0y", 3)).Build());
  EXPECT_FALSE(GetRequest("https://h/a\nb").Build());
  // A raw space in the path is refused even when an added query makes Build put the URL together
  // again.
  EXPECT_FALSE(GetRequest("https://h/a b").Query("x", "1").Build());
}

// Credentials go over TLS, or over plain HTTP to this computer only; the refusal names the
// endpoint that would have received them, and nothing is built.
TEST(RequestBuild, CredentialsGoOverPlainHTTPOnlyToThisComputer) {
  i18n::InitAtStart();  // the texts are the en_US catalogue's
  struct Case {
    std::string url;
    std::string refused_endpoint;  // "" when the request is built
  };
  const Case cases[] = {
      {"http://api.example.test/v1/keys", "http://api.example.test"},
      {"HTTP://api.example.test:8080/v1", "http://api.example.test:8080"},
      {"http://127.0.0.1@api.example.test/v1", "http://api.example.test"},
      {"http://10.0.0.1/identity/token", "http://10.0.0.1"},
      {"http://127.0.0.1:9/v1", ""},
      {"http://127.8.9.10/v1", ""},
      {"http://localhost:9/v1", ""},
      {"http://[::1]:9/v1", ""},
      {"https://api.example.test/v1", ""},
      {"HTTPS://api.example.test/v1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto built = PostRequest(c.url).Set("Authorization", "Basic Y3E6dHE=").Build();
    if (c.refused_endpoint.empty()) {
      // The streamed text is evaluated only when the check fails, so error() is not called on a
      // successful result.
      EXPECT_TRUE(built) << built.error().message;
    } else {
      ASSERT_FALSE(built);
      EXPECT_EQ(built.error().message, "Refused to send credentials to " + c.refused_endpoint +
                                           " over plain HTTP: use an https:// address");
    }
    // Without credentials any URL is built.
    EXPECT_TRUE(PostRequest(c.url).Field("a", "1").Build());
  }
}

// The one default-header merge of both REST clients: what the request carries stays, a default
// fills only a name it lacks, and a default is held to the request's own checks.
TEST(BuildWithDefaults, FillsOnlyWhatTheRequestLacksAndChecksWhatItAdds) {
  i18n::InitAtStart();  // the texts are the en_US catalogue's
  using Lines = platform::http::Header;
  struct Case {
    const char* name;
    Request request;
    HeaderMap defaults;
    Lines want;              // the header lines sent, when built
    std::string want_error;  // "" when built
  };
  // The expected lines start with what the request carries, followed by the added defaults, then
  // application/json for a missing Accept or Content-Type. An empty X-Extra counts as carried and
  // blocks its default, whereas an empty Accept is still filled. A header name that itself holds a
  // NUL is shown as "" in the error.
  const Case cases[] = {
      {"a missing name gets every value, in canonical form",
       GetRequest("https://h").Set("User-Agent", "own"),
       {{"x-extra", {"1", "2"}}, {"user-agent", {"default"}}},
       {{"User-Agent", "own"},
        {"X-Extra", "1"},
        {"X-Extra", "2"},
        {"Accept", "application/json"},
        {"Content-Type", "application/json"}}},
      {"a name carried with no value is carried",
       GetRequest("https://h").Set("X-Extra", ""),
       {{"X-Extra", {"1"}}},
       {{"X-Extra", ""}, {"Accept", "application/json"}, {"Content-Type", "application/json"}}},
      {"the request's content type and an empty accept",
       PostRequest("https://h").Field("a", "1").Set("Accept", ""),
       {{"Content-Type", {"text/plain"}}},
       {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}}},
      {"a line break in a value",
       GetRequest("https://h"),
       {{"X-Default", {"a\nb"}}},
       {},
       "invalid header \"X-Default\": it holds a line break or NUL byte; nothing was sent"},
      {"a NUL in a name",
       GetRequest("https://h"),
       {{std::string("X\0D", 3), {"v"}}},
       {},
       "invalid header \"\": it holds a line break or NUL byte; nothing was sent"},
      {"credentials over plain HTTP",
       GetRequest("http://api.example.test/v1"),
       {{"authorization", {"Basic Y3E6dHE="}}},
       {},
       "Refused to send credentials to http://api.example.test over plain HTTP: use an https:// "
       "address"},
      {"credentials over plain HTTP to this computer",
       GetRequest("http://127.0.0.1:9/v1"),
       {{"Authorization", {"Basic Y3E6dHE="}}},
       {{"Authorization", "Basic Y3E6dHE="},
        {"Accept", "application/json"},
        {"Content-Type", "application/json"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto built = BuildWithDefaults(c.request, c.defaults);
    if (c.want_error.empty()) {
      // A fatal check is needed here, as the next line reads the header of a result that must
      // exist.
      ASSERT_TRUE(built) << built.error().message;
      EXPECT_EQ(built->header, c.want);
    } else {
      ASSERT_FALSE(built);
      EXPECT_EQ(built.error().message, c.want_error);
    }
  }
}

}  // namespace
}  // namespace sdk::common::rest
