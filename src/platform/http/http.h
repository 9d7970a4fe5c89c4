// The one seam for HTTP: our own request and response model and a round trip over it. The real
// transport speaks HTTP/1.1 over libcurl; the trace-logging transport decorates any transport;
// tests put a scripted one, or the loopback fake server, behind the same seam.
#pragma once

#include <chrono>
#include <cstddef>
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

class BodyBudget;

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string url;     // absolute: scheme, host, optional port, path and query
  Header header;
  std::optional<std::string> body;  // none: no body is sent, not even an empty one
  // The budget of the list this exchange is a page of: the answer's body counts against it. None:
  // the answer is bounded alone.
  BodyBudget* budget = nullptr;
};

struct Response {
  int status = 0;
  std::string reason;  // "OK" in "HTTP/1.1 200 OK"
  Header header;       // names in canonical form ("Content-Type"), folded lines joined
  std::string body;    // the whole body, as received
};

// The most one answer's body may hold, and what the pages of one list may hold together.
inline constexpr std::size_t kMaxBody = std::size_t{512} << 20;

// Settings of one transport.
struct Options {
  std::chrono::milliseconds timeout{0};  // the whole exchange; zero means no limit
  bool insecure = false;                 // skip certificate verification
  // From the moment the TCP connection stands until the TLS session does.
  std::chrono::milliseconds handshake_timeout{10'000};
  std::size_t max_body = kMaxBody;  // a longer body ends the exchange with an error
};

// What the pages of one list may hold together, each answer still within its own limit: the
// pages are bounded as one answer is. The list hands it to its own requests (Request::budget),
// so that no other exchange of the process, a token refresh between two pages above all, spends
// it.
class BodyBudget {
 public:
  explicit BodyBudget(std::size_t bytes = kMaxBody) : limit_(bytes), left_(bytes) {}
  BodyBudget(const BodyBudget&) = delete;
  BodyBudget& operator=(const BodyBudget&) = delete;

  std::size_t limit() const { return limit_; }
  std::size_t left() const { return left_; }
  void Spend(std::size_t bytes) { left_ -= bytes < left_ ? bytes : left_; }

 private:
  std::size_t limit_;
  std::size_t left_;
};

// Failures come back as errors of these kinds, so that callers word them without reading texts:
// ErrorKind::kConnect, kCertUnknownAuthority, kCertHostMismatch, kCertInvalid, kTimeout and
// kNetwork (any other failed exchange: a failed or stalled TLS handshake, a body over its limit).
// The message words the cause, the same whichever libcurl the system has, and names what the
// request holds, never a byte of the answer but the name of a transfer coding it refuses.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual Result<Response> RoundTrip(const Request& request) = 0;
};

// The real transport: one new connection per round trip, HTTP/1.1 only, no compression and no
// transfer coding but chunked (an answer in another is refused before its body), a 30 s
// limit on opening the connection and `options.handshake_timeout` on the TLS handshake after it,
// redirects not followed, proxies from the usual variables (never for loopback), and
// certificates checked unless `options.insecure`, against the authorities TrustStore chooses
// (trust_store.h).
std::unique_ptr<Transport> NewTransport(Options options);

}  // namespace platform::http
