/*
 * Escapes and unescapes URL text, turns form queries into a map and back, and cuts the scheme,
 * host, query and fragment out of a URL. SplitURL, HostOf and HostName copy nothing: they return
 * views into the caller's text, which must outlive them. HostName builds on HostOf, and IsHTTPURL
 * on SchemeOf. ProxyExempts first settles whether the host is an IPv4 address, an IPv6 address or
 * a name, then holds the list's entries against it by the one rule for that kind.
 */
#include "platform/http/url.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <cstring>

#include "platform/text/ascii.h"
#include "platform/text/split.h"

namespace platform::http {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Escape(std::string_view text, bool blank_as_plus) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that a byte above 0x7F still shifts to an index within kHex: 0xE9 gives 14 and 9,
  // hence "%E9".
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && blank_as_plus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A name entry: the name itself or a domain above it.
bool NameMatches(std::string_view entry, std::string_view name) {
  if (entry.ends_with('.')) entry.remove_suffix(1);
  if (entry.starts_with('.')) entry.remove_prefix(1);
  if (entry.size() > name.size()) return false;
  const std::size_t tail = name.size() - entry.size();
  // The tail must begin the name or follow a dot: "example.com" matches "a.example.com" but not
  // "myexample.com".
  return (tail == 0 || name[tail - 1] == '.') && text::EqualFoldAscii(entry, name.substr(tail));
}

// An address entry, "address" or "address/bits"; a range of no bits or of all of them is the one
// address.
template <int kFamily>
bool AddressMatches(std::string_view entry, const unsigned char* host) {
  constexpr int kBits = kFamily == AF_INET ? 32 : 128;
  if (entry.size() >= 128) return false;
  const std::size_t slash = entry.find('/');
  int bits = kBits;
  if (slash != std::string_view::npos) {
    const std::string_view digits = entry.substr(slash + 1);
    if (digits.empty()) return false;
    bits = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      bits = bits * 10 + (c - '0');
      // Tested after each digit, so that bits cannot overflow however many digits follow.
      if (bits > kBits) return false;
    }
    if (bits == 0) bits = kBits;
  }
  unsigned char net[16];
  // An entry of the other family, or a host name, fails to parse here and so matches nothing.
  if (inet_pton(kFamily, std::string(entry.substr(0, slash)).c_str(), net) != 1) return false;
  const int bytes = bits / 8, rest = bits % 8;
  if (std::memcmp(host, net, bytes) != 0) return false;
  return rest == 0 || ((host[bytes] ^ net[bytes]) & (0xff << (8 - rest)) & 0xff) == 0;
}

}  // namespace

std::string QueryEscape(std::string_view text) { return Escape(text, true); }

std::string PathEscape(std::string_view segment) { return Escape(segment, false); }

std::optional<std::string> QueryUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      // Both digits must lie within the text: "%4" at its end is malformed.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
  }
  return out;
}

std::string EncodeQuery(const Values& values) {
  std::string out;
  for (const auto& [name, list] : values) {
    const std::string key = QueryEscape(name);
    for (const std::string& value : list) {
      // A name whose list is empty adds nothing, not even a separator.
      if (!out.empty()) out += '&';
      out += key;
      out += '=';
      out += QueryEscape(value);
    }
  }
  return out;
}

Values ParseQuery(std::string_view query) {
  Values out;
  for (std::string_view pair : text::Split(query, '&')) {
    if (pair.empty()) continue;
    // Only the first "=" separates, so "a=b=c" gives "b=c" to "a"; a pair without one has an empty
    // value.
    const std::size_t eq = pair.find('=');
    auto name = QueryUnescape(pair.substr(0, eq));
    auto value = QueryUnescape(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (!name || !value) continue;
    out[*name].push_back(std::move(*value));
  }
  return out;
}

URLParts SplitURL(std::string_view url) {
  URLParts parts;
  // The fragment comes off first, so that a "?" within it starts no query: "/p#a?b" has the
  // fragment "a?b" and no query.
  if (const std::size_t hash = url.find('#'); hash != std::string_view::npos) {
    parts.fragment = url.substr(hash + 1);
    url = url.substr(0, hash);
  }
  if (const std::size_t mark = url.find('?'); mark != std::string_view::npos) {
    parts.query = url.substr(mark + 1);
    url = url.substr(0, mark);
  }
  parts.base = url;
  return parts;
}

std::string_view HostOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    rest = rest.substr(at + 1);
  }
  return rest;
}

std::string_view HostName(std::string_view url) {
  std::string_view host = HostOf(url);
  // Brackets are handled before the port, since the address has colons of its own: "[::1]:443"
  // gives "::1".
  if (host.starts_with('[')) return host.substr(1, host.find(']') - 1);
  return host.substr(0, host.rfind(':'));
}

std::string SchemeOf(std::string_view url) {
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos || end == 0) return "";
  std::string scheme;
  for (char c : url.substr(0, end)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // While scheme is empty this is the first character, which must be a letter; digits, "+", "-"
    // and "." may only follow.
    if (!letter &&
        (scheme.empty() || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
      return "";
    }
    scheme += text::AsciiLower(c);
  }
  return scheme;
}

bool IsHTTPURL(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https";
}

bool IsLoopback(std::string_view host) {
  if (host == "localhost" || host == "localhost.") return true;
  const std::string name(host);
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

bool ProxyExempts(std::string_view list, std::string_view host) {
  if (host.empty() || list.empty()) return false;
  if (list == "*") return true;
  // A zone names the interface to reach an address by, not the address.
  const std::string address(host.substr(0, host.find('%')));
  unsigned char bytes[16];
  // The family picks the matcher below, and bytes is filled only when it is not 0.
  const int family = inet_pton(AF_INET, address.c_str(), bytes) == 1    ? AF_INET
                     : inet_pton(AF_INET6, address.c_str(), bytes) == 1 ? AF_INET6
                                                                        : 0;
  // NameMatches drops the dots of the entry only, so the host's trailing dot has to go here.
  if (family == 0 && host.ends_with('.')) host.remove_suffix(1);
  std::size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && IsBlank(list[at])) ++at;
    const std::size_t start = at;
    while (at < list.size() && !IsBlank(list[at]) && list[at] != ',') ++at;
    const std::string_view entry = list.substr(start, at - start);
    if (!entry.empty()) {
      const bool match = family == AF_INET    ? AddressMatches<AF_INET>(entry, bytes)
                         : family == AF_INET6 ? AddressMatches<AF_INET6>(entry, bytes)
                                              : NameMatches(entry, host);
      if (match) return true;
    }
    while (at < list.size() && IsBlank(list[at])) ++at;
    // After an entry and its blanks only a comma goes on: in "a.com b.com,c.com" the list ends
    // after "a.com".
    if (at == list.size() || list[at] != ',') break;
    while (at < list.size() && list[at] == ',') ++at;
  }
  return false;
}

}  // namespace platform::http
