// The URL pieces the system builds and reads itself: form encoding of queries, escaping of path
// segments, a URL's query, scheme and host, and whether a host is this computer's own. Nothing
// here round-trips a whole URL through a parser, so a URL that is not touched goes out byte for
// byte.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

// Names to their values in the order added; names come out in ascending byte order.
using Values = std::map<std::string, std::vector<std::string>, std::less<>>;

// Form encoding of one name or value: letters, digits and "-_.~" stay, a blank becomes "+",
// every other byte "%XX" with upper-case hexadecimal digits.
std::string QueryEscape(std::string_view text);
// The reverse: "+" is a blank, "%XX" its byte; none on a malformed escape.
std::optional<std::string> QueryUnescape(std::string_view text);

// One path segment: every byte but the unreserved characters (letters, digits, "-._~") becomes
// "%XX", so that a value can neither add segments nor start the query.
std::string PathEscape(std::string_view segment);

// "a=1&b=x+y": names in ascending order, each name's values in order.
std::string EncodeQuery(const Values& values);
// The pairs of a query in form encoding; a pair whose escapes are malformed is dropped.
Values ParseQuery(std::string_view query);

// A URL cut at its first "?" and the "#" after it; `query` and `fragment` keep no separator.
struct URLParts {
  std::string_view base;  // scheme, host and path
  std::optional<std::string_view> query;
  std::optional<std::string_view> fragment;
};
URLParts SplitURL(std::string_view url);

// "host" or "host:port" of an absolute URL ("" when the URL has no "scheme://").
std::string_view HostOf(std::string_view url);
// The host of an absolute URL without its port or the brackets of an IPv6 address.
std::string_view HostName(std::string_view url);

// The scheme that `url` names before "://", in lower case ("https" for "HTTPS://h"); "" when it
// names none.
std::string SchemeOf(std::string_view url);
// Whether `url` is absolute with the scheme http or https, in any letter case.
bool IsHTTPURL(std::string_view url);

// "localhost" and the loopback addresses: what only this computer can answer.
bool IsLoopback(std::string_view host);

// Whether NO_PROXY's `list` exempts `host` (a URL's host name, an IPv6 address without brackets)
// from the proxy. Entries are separated by commas, with blanks around them; anything else after
// an entry ends the list. "*" as the whole list exempts every host. A name entry matches the name
// and its subdomains, a leading and a trailing dot aside, in any letter case; an address entry
// matches only an address host, exactly or by "/bits" range. No entry names a port.
bool ProxyExempts(std::string_view list, std::string_view host);

}  // namespace platform::http
