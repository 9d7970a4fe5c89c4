// The one seam for HTTP: our own request and response model and a round trip over it. The real
// transport speaks HTTP/1.1 over libcurl; the trace-logging transport decorates any transport;
// tests put a scripted one, or the loopback fake server, behind the same seam.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace platform::http {

// Header lines in the order they are sent or were received; a name may repeat, and each line
// goes on the wire as it stands here.
using Header = std::vector<std::pair<std::string, std::string>>;

// The first value of `name` (compared without regard to letter case), or "" when absent.
std::string_view HeaderValue(const Header& header, std::string_view name);

// "Content-Type" for "content-TYPE": the first letter and each one after a hyphen in upper case,
// the rest in lower case. A name holding anything but letters, digits and token punctuation is
// returned unchanged.
std::string CanonicalHeaderKey(std::string_view name);

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string url;     // absolute: scheme, host, optional port, path and query
  Header header;
  std::optional<std::string> body;  // none: no body is sent, not even an empty one
};

struct Response {
  int status = 0;
  std::string reason;  // "OK" in "HTTP/1.1 200 OK"
  Header header;       // names in canonical form ("Content-Type")
  std::string body;    // the whole body, as received
};

// Settings of one transport.
struct Options {
  std::chrono::milliseconds timeout{0};  // the whole exchange; zero means no limit
  bool insecure = false;                 // skip certificate verification
};

// Failures come back as errors of these kinds, so that callers word them without reading texts:
// ErrorKind::kConnect, kCertUnknownAuthority, kCertHostMismatch, kCertInvalid, kTimeout and
// kNetwork (any other failed exchange). The message is the cause as the library words it.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual Result<Response> RoundTrip(const Request& request) = 0;
};

// The real transport: one new connection per round trip, HTTP/1.1 only, no compression, a 30 s
// connect limit, redirects not followed, proxies from the usual variables (never for loopback),
// and certificates checked against the system's trust store unless `options.insecure`.
std::unique_ptr<Transport> NewTransport(Options options);

}  // namespace platform::http
