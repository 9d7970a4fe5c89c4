// The libcurl handles behind the real transport: the library, loaded when the first request is
// made; this thread's multi handle; one transfer on an easy handle of its own, with what its
// callbacks fill; and the options a transfer is set with. Only the transport's own files include
// this header.
//
// The older protocol allowlist stands in for the newer one on libcurl before 7.85; its name is
// marked deprecated in later headers.
#pragma once

#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/answer_reader.h"
#include "platform/http/http.h"
#include "platform/result.h"

namespace platform::http {

using Clock = std::chrono::steady_clock;

class Authorities;
struct OpenSsl;

// The functions of libcurl this transport calls, resolved once.
struct Curl {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned, int, int*);
  CURLMcode (*multi_fdset)(CURLM*, fd_set*, fd_set*, fd_set*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  // What libcurl speaks TLS through, when that is OpenSSL: the transport then hands the
  // handshake the authorities it loaded itself (trust_store.h).
  const OpenSsl* openssl = nullptr;
  // Whether it speaks TLS through GnuTLS, whose verification result is a set of flags, or NSS,
  // whose result is an error code of its own.
  bool gnutls = false;
  bool nss = false;
};

// The library, loaded and initialised at the first call; the same outcome on every later one.
Result<const Curl*> LoadCurl();

// The oldest libcurl that this program runs with: the oldest that a maintained Linux ships, and
// the first with every function and option the transport relies on.
inline constexpr unsigned kOldestCurlNumber = 0x074c00;
inline constexpr char kOldestCurl[] = "7.76.0";

// How the system loads libcurl and finds its functions (curl_handle_posix.cc,
// curl_handle_windows.cc). The library, or null with `why` in words that name what is missing
// and what to do.
void* OpenCurlLibrary(std::string& why);
// The function `name` of the library, or null.
void* CurlFunction(void* library, const char* name);
// The function `name` of the OpenSSL that the library loaded to speak TLS through, or null.
void* OpenSslFunction(void* library, const char* name);
// Waits up to `milliseconds` until `socket` can be read from.
void WaitReadable(curl_socket_t socket, int milliseconds);
// A socket for libcurl to connect to `address` with, which no child process inherits.
curl_socket_t OpenSocket(const curl_sockaddr& address);
// Whether `socket` is connected to `peer`, the bytes of a socket address.
bool ConnectedTo(curl_socket_t socket, std::string_view peer);

// Why a callback or the transfer loop ended the transfer.
enum class Stop {
  kNone,
  kHeaderLimit,       // the heads' lines together past kMaxHeader
  kHeaderLineLimit,   // one line, its folds joined, past kMaxHeaderLine
  kHeaderFieldLimit,  // more fields than kMaxHeaderFields
  kBodyLimit,
  kBudget,
  kMemory,
  kConnectLimit,
  kHandshake,
  kCoding,     // a transfer coding that no request asks for
  kMalformed,  // a line or a head that the rules of answer_reader.h refuse
  kWhole,      // no failure: the body ended where the plug-in's reading of its head says
};

// Where the answer stands: a head begins with its status line and ends at an empty line; through
// a proxy's tunnel, the proxy's answer to the tunnel request comes first; after a final head,
// field lines are trailers. A failure is the part's whose phase it stopped in.
enum class Phase {
  kProxyStatusLine,
  kProxyHead,
  kStatusLine,
  kHead,
  kBody,
};

// What libcurl hands back while a transfer runs, and the limits it is held to.
struct Exchange {
  const Curl* curl = nullptr;
  CURL* handle = nullptr;
  Response response;  // the head being read: the proxy's until its tunnel stands
  Phase phase = Phase::kStatusLine;
  std::size_t header_bytes = 0;  // of every head line and trailer, the proxy's too
  std::size_t fields = 0;        // the same lines' fields
  bool answered = false;         // a line of the server's answer came
  // Through a proxy's tunnel: whether a line of the proxy's answer came, and the status of its
  // last answer that ended, 0 while none did.
  bool proxy_answered = false;
  int proxy_status = 0;
  std::optional<unsigned long long> length;  // the head's Content-Length
  HeldLine held;                             // the line whose folds may yet come
  bool coded = false;                        // the head has a Transfer-Encoding field
  bool chunked = false;                      // which names chunked
  bool libcurl_chunked = false;              // as libcurl reads its lines, each alone up to 8.14
  OwnChunks chunks;                          // read by the plug-in where libcurl reads otherwise
  // The first place a head of the server's answer names: later ones must be the same.
  std::optional<std::string> location;
  std::size_t body_limit = 0;
  const BodyBudget* budget = nullptr;  // the request's, when body_limit is what it has left
  // Where libcurl makes no TLS context of OpenSSL's, the transfer's sockets and the addresses they
  // connect to, which tell when a handshake begins; the request that goes out after it tells when
  // it has ended.
  bool sockets_mark_tls = false;
  struct Socket {
    curl_socket_t socket;
    std::string peer;
  };
  std::vector<Socket> sockets;
  // Through the proxy of the usual variables: an HTTP one is handed the host's name as it stands,
  // so that libcurl looks up no name but the proxy's.
  enum class Via { kDirect, kHttpProxy, kOtherProxy } via = Via::kDirect;
  // What the TLS handshake checks certificates against, when the transport loaded it; none where
  // libcurl's own options say.
  std::shared_ptr<const Authorities> authorities;
  Clock::time_point start;
  // The TLS handshakes, the proxy's first where the proxy is spoken to over TLS, then the
  // server's where the URL is https. Where libcurl speaks TLS through OpenSSL they are watched:
  // each begins when libcurl makes its TLS context, once the connection to its peer stands, and
  // ends where OpenSSL says it has (OnTlsStart); on another TLS library, from the transfer's
  // sockets and requests (MarkBySockets).
  struct Handshake {
    bool expected = false;
    std::optional<Clock::time_point> start;
    bool done = false;
    const void* context = nullptr;  // the TLS context libcurl made for it
  };
  bool tls = false;  // the handshakes are watched
  Handshake proxy_tls;
  Handshake server_tls;
  std::chrono::milliseconds handshake_timeout{0};
  Stop stop = Stop::kNone;
  std::string coding;  // with Stop::kCoding, the coding named
};

// The handshake that has begun and not ended, or none.
inline const Exchange::Handshake* HandshakeUnderway(const Exchange& exchange) {
  for (const Exchange::Handshake* handshake : {&exchange.server_tls, &exchange.proxy_tls}) {
    if (handshake->start) return handshake->done ? nullptr : handshake;
  }
  return nullptr;
}

// Whether the proxy's answer to the tunnel request is being read: the tunnel does not stand yet.
inline bool InProxyAnswer(const Exchange& exchange) {
  return exchange.phase == Phase::kProxyStatusLine || exchange.phase == Phase::kProxyHead;
}

// The multi handle that runs this thread's transfers, made at the first one. It keeps no
// authorities, which the transport loads itself (trust_store.h), and nothing of one transfer for
// the next: each transfer has an easy handle of its own, so that nothing of an earlier answer
// lingers in the next (libcurl before 8.1 kept a pointer to the last header of a reset handle's
// previous transfer, and a malformed head then wrote through it), and opens and closes a
// connection of its own.
CURLM* ThreadMulti(const Curl& curl);

// One transfer on an easy handle of its own, with what the handle points at while it runs: the
// header lines, the buffer in which libcurl words a failure, and the exchange its callbacks fill.
// The handle goes before any of them.
struct Transfer {
  explicit Transfer(const Curl& library) : curl(library), handle(library.easy_init()) {
    exchange.curl = &curl;
    exchange.handle = handle;
  }
  ~Transfer() {
    if (handle != nullptr) curl.easy_cleanup(handle);
    curl.slist_free_all(header);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  const Curl& curl;
  CURL* handle;
  curl_slist* header = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  Exchange exchange;
};

// Runs `transfer` to its end on the thread's multi handle and gives libcurl's outcome of it,
// holding opening the connection and the TLS handshake to their own limits (Exchange::stop says
// which ended it). A failure of the multi handle itself is CURLE_OUT_OF_MEMORY or
// CURLE_FAILED_INIT.
CURLcode Perform(Transfer& transfer);

// The request's header lines as libcurl takes them, and the suppression of those it would add
// of its own accord, so that what goes out is what the request holds (and what a trace shows).
// `ok` turns false when a line could not be added.
curl_slist* HeaderLines(const Curl& curl, const Request& request, bool& ok);

// Sets every option of `transfer` for `request` under `options`: the URL and protocols, HTTP/1.1
// on a fresh connection, the header lines, the callbacks and limits, the proxy, the trust store
// and the method with its body. The first option libcurl refuses is the error.
Result<void> Configure(Transfer& transfer, const Request& request, const Options& options,
                       bool https);

}  // namespace platform::http
