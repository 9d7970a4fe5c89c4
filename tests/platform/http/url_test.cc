#include "platform/http/url.h"

#include <gtest/gtest.h>

#include "platform/http/http.h"

namespace platform::http {
namespace {

TEST(URL, EscapesInFormAndPathEncoding) {
  struct Case {
    std::string_view in, query, path;
  };
  const Case cases[] = {
      {"abcXYZ019-_.~", "abcXYZ019-_.~", "abcXYZ019-_.~"},
      {"a b", "a+b", "a%20b"},
      {"a/b?c#d&e=f%", "a%2Fb%3Fc%23d%26e%3Df%25", "a%2Fb%3Fc%23d%26e%3Df%25"},
      {"\xc3\xa9\n", "%C3%A9%0A", "%C3%A9%0A"},
      {"..", "..", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(QueryEscape(c.in), c.query);
    EXPECT_EQ(PathEscape(c.in), c.path);
    EXPECT_EQ(QueryUnescape(c.query), std::string(c.in));
  }
  EXPECT_EQ(QueryUnescape("%"), std::nullopt);
  EXPECT_EQ(QueryUnescape("%4"), std::nullopt);
  EXPECT_EQ(QueryUnescape("%zz"), std::nullopt);
}

TEST(URL, QueriesAreReadAndWrittenWithSortedNames) {
  const Values values = ParseQuery("b=2&a=1&a=x+y&bad=%zz&&c");
  EXPECT_EQ(values, (Values{{"a", {"1", "x y"}}, {"b", {"2"}}, {"c", {""}}}));
  EXPECT_EQ(EncodeQuery(values), "a=1&a=x+y&b=2&c=");
}

TEST(URL, SplitsAndFindsTheHost) {
  const URLParts parts = SplitURL("https://h:1/p?q=1#f?g");
  EXPECT_EQ(parts.base, "https://h:1/p");
  EXPECT_EQ(parts.query, "q=1");
  EXPECT_EQ(parts.fragment, "f?g");
  EXPECT_EQ(SplitURL("/p").query, std::nullopt);
  EXPECT_EQ(HostOf("https://u:p@h.example:8443/v1?x"), "h.example:8443");
  EXPECT_EQ(HostOf("http://127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(HostOf("/v1"), "");
}

TEST(Header, CanonicalKeysAndLookups) {
  EXPECT_EQ(CanonicalHeaderKey("content-TYPE"), "Content-Type");
  EXPECT_EQ(CanonicalHeaderKey("x-auth-token"), "X-Auth-Token");
  EXPECT_EQ(CanonicalHeaderKey("bad name"), "bad name");
  const Header header = {{"Accept", "a"}, {"accept", "b"}};
  EXPECT_EQ(HeaderValue(header, "ACCEPT"), "a");
  EXPECT_EQ(HeaderValue(header, "Other"), "");
}

}  // namespace
}  // namespace platform::http
