/*
 * Compares the URL, query, proxy-exemption and header helpers with literal expected results. Where
 * many inputs share one check, the rows sit in a table and a loop runs them; EXPECT lets the loop
 * go on after a failure, so SCOPED_TRACE is what names the failing row. Query escaping and parsing
 * are also run in the opposite direction. The tests share no state and need no order.
 */
#include "platform/http/url.h"

#include <gtest/gtest.h>

#include "platform/http/http.h"

namespace platform::http {
namespace {

TEST(URL, EscapesInFormAndPathEncoding) {
  struct Case {
    std::string_view in, query, path;
  };
  // The two forms part only on the blank, '+' against %20. A slash is escaped in the path form
  // too, so PathEscape suits a single segment, not a path already joined. Escaping goes by byte:
  // the two bytes C3 A9 become %C3%A9.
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
  // A percent sign needs two hex digits after it; none, one or two wrong ones make the whole
  // result nullopt.
  EXPECT_EQ(QueryUnescape("%"), std::nullopt);
  EXPECT_EQ(QueryUnescape("%4"), std::nullopt);
  EXPECT_EQ(QueryUnescape("%zz"), std::nullopt);
}

TEST(URL, QueriesAreReadAndWrittenWithSortedNames) {
  // The pair with the broken escape is dropped without spoiling the rest, the empty piece between
  // the two ampersands adds no entry, and "c" without '=' gets an empty value.
  const Values values = ParseQuery("b=2&a=1&a=x+y&bad=%zz&&c");
  EXPECT_EQ(values, (Values{{"a", {"1", "x y"}}, {"b", {"2"}}, {"c", {""}}}));
  EXPECT_EQ(EncodeQuery(values), "a=1&a=x+y&b=2&c=");
}

TEST(URL, SplitsAndFindsTheHost) {
  // The fragment starts at the first '#', so the '?' behind it must not be taken for a second
  // query.
  const URLParts parts = SplitURL("https://h:1/p?q=1#f?g");
  EXPECT_EQ(parts.base, "https://h:1/p");
  EXPECT_EQ(parts.query, "q=1");
  EXPECT_EQ(parts.fragment, "f?g");
  EXPECT_EQ(SplitURL("/p").query, std::nullopt);
  EXPECT_EQ(HostOf("https://u:p@h.example:8443/v1?x"), "h.example:8443");
  EXPECT_EQ(HostOf("http://127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(HostOf("/v1"), "");
}

// NO_PROXY read one way whatever libcurl runs: a name and the domains below it, "*" alone,
// addresses and their ranges only for an address host.
TEST(URL, NoProxyExemptsNamesTheirSubdomainsAndAddressRanges) {
  struct Case {
    std::string_view list, host;
    bool want;
  };
  // Ranges may end inside a byte: 2001:db8::/33 tests one bit of the third group, which is 0 in
  // 7fff and 1 in 8000.
  const Case cases[] = {
      {"", "a.test", false},
      {"a.test", "a.test", true},
      {"A.TEST", "a.Test", true},
      {"a.test", "x.y.a.test", true},
      {"a.test", "xa.test", false},
      {".a.test", "a.test", true},
      {".a.test", "x.a.test", true},
      {"a.test.", "a.test", true},
      {"a.test", "a.test.", true},
      {"x.a.test", "a.test", false},
      {"*", "anything.test", true},
      {" *", "anything.test", false},
      {"*,b.test", "anything.test", false},
      {"*.a.test", "x.a.test", false},
      {"b.test, a.test", "a.test", true},
      {" b.test ,\ta.test ", "a.test", true},
      {"b.test,,a.test", "a.test", true},
      {"b.test a.test", "a.test", false},  // a blank ends the list
      {"a.test:443", "a.test", false},     // no entry names a port
      {"10.1.2.3", "10.1.2.3", true},
      {"10.1.2.4", "10.1.2.3", false},
      {"10.0.0.0/8", "10.1.2.3", true},
      {"10.1.2.3/8", "10.9.9.9", true},  // a range need not start where it says
      {"11.0.0.0/8", "10.1.2.3", false},
      {"10.1.2.0/0", "10.1.2.3", false},  // no bits is the address itself
      {"10.1.2.3/32", "10.1.2.3", true},
      {"10.0.0.0/0000000000000000000008", "10.1.2.3", true},
      {"10.0.0.0/33", "10.1.2.3", false},
      {"10.0.0.0/x", "10.1.2.3", false},
      {"10.0.0.0/", "10.1.2.3", false},
      {"2.3", "10.1.2.3", false},  // an address is no name
      {"localhost", "127.0.0.1", false},
      {"::1", "0:0:0:0:0:0:0:1", true},
      {"[::1]", "::1", false},
      {"fe80::/10", "fe80::1%eth0", true},
      {"fe80::/10", "fec0::1", false},
      {"2001:db8::/33", "2001:db8:7fff::1", true},
      {"2001:db8::/33", "2001:db8:8000::1", false},
      {"2001:db8::/129", "2001:db8::1", false},
      {"10.0.0.0/8", "2001:db8::1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + std::string(c.host));
    EXPECT_EQ(ProxyExempts(c.list, c.host), c.want);
  }
}

TEST(Header, CanonicalKeysAndLookups) {
  EXPECT_EQ(CanonicalHeaderKey("content-TYPE"), "Content-Type");
  EXPECT_EQ(CanonicalHeaderKey("x-auth-token"), "X-Auth-Token");
  EXPECT_EQ(CanonicalHeaderKey("bad name"), "bad name");
  // Both keys match the lookup when case is ignored, and the first one's value is the answer.
  const Header header = {{"Accept", "a"}, {"accept", "b"}};
  EXPECT_EQ(HeaderValue(header, "ACCEPT"), "a");
  EXPECT_EQ(HeaderValue(header, "Other"), "");
}

}  // namespace
}  // namespace platform::http
