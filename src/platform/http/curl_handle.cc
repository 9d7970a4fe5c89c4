// libcurl and the options of a transfer. The library is loaded when the first request is made,
// not when the program starts: a metadata or help run then costs no more than a bare process,
// while the thirty-odd libraries behind libcurl would otherwise be mapped and relocated on every
// start.
#include "platform/http/curl_handle.h"

#ifndef _WIN32
#include <sys/select.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/answer_reader.h"
#include "platform/http/openssl.h"
#include "platform/http/trust_store.h"
#include "platform/http/url.h"
#include "platform/os/environment.h"
#include "platform/text/printf.h"

namespace platform::http {
namespace {

template <class F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(CurlFunction(library, name));
  return out != nullptr;
}

template <class F>
bool ResolveSsl(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(OpenSslFunction(library, name));
  return out != nullptr;
}

// Opening the connection: name, TCP and, through a proxy, the tunnel.
constexpr auto kConnectLimit = std::chrono::seconds(30);

// The first of the two variables that is set and not empty, or "".
std::string FirstSet(const char* upper, const char* lower) {
  for (const char* name : {upper, lower}) {
    if (std::string value = os::GetEnvOrEmpty(name); !value.empty()) return value;
  }
  return "";
}

// The proxy for `url` from the usual variables, read here because libcurl ignores the upper-case
// HTTP_PROXY and would also proxy a loopback address. "" means no proxy.
std::string ProxyFor(std::string_view url) {
  if (IsLoopback(HostName(url))) return "";
  const std::string scheme = SchemeOf(url);
  if (scheme == "https") return FirstSet("HTTPS_PROXY", "https_proxy");
  if (scheme == "http") return FirstSet("HTTP_PROXY", "http_proxy");
  return "";
}

// Where a TLS context of libcurl's keeps the exchange it was made for.
int ContextIndex(const OpenSsl& ssl) {
  static const int index =
      ssl.ex_new_index(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// The exchange whose transfer runs on this thread. A TLS context outlives its transfer where
// libcurl keeps the connection, and OpenSSL still reports on it then (a later session ticket):
// what its slot names may be gone.
thread_local const Exchange* running_exchange = nullptr;

// Marks the handshake of a TLS context done when OpenSSL says it is.
void OnTlsState(const SSL* tls, int where, int) {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  const OpenSsl& ssl = *(*LoadCurl())->openssl;
  SSL_CTX* context = ssl.context_of(tls);
  auto* exchange = static_cast<Exchange*>(ssl.ctx_get_ex_data(context, ContextIndex(ssl)));
  if (exchange == nullptr || exchange != running_exchange) return;
  for (Exchange::Handshake* handshake : {&exchange->proxy_tls, &exchange->server_tls}) {
    if (handshake->context == context) handshake->done = true;
  }
}

// Marks the moment a connection stands and its TLS handshake begins, when libcurl makes the TLS
// context, the proxy's first, and gives the context the authorities to check the peer against.
CURLcode OnTlsStart(CURL*, void* tls_context, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  Exchange::Handshake& handshake = exchange.proxy_tls.expected && !exchange.proxy_tls.start
                                       ? exchange.proxy_tls
                                       : exchange.server_tls;
  handshake.start = Clock::now();
  handshake.context = tls_context;
  const OpenSsl& ssl = *exchange.curl->openssl;
  auto* context = static_cast<SSL_CTX*>(tls_context);
  if (ssl.ctx_set_ex_data(context, ContextIndex(ssl), &exchange) != 1) return CURLE_OUT_OF_MEMORY;
  ssl.ctx_set_info_callback(context, OnTlsState);
  if (exchange.authorities && !exchange.authorities->CheckWith(tls_context)) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

// The functions of OpenSSL in `library`, when libcurl speaks TLS through it; else none. A build
// with several TLS libraries names the one in use first, without parentheses.
const OpenSsl* FindOpenSsl(void* library, const curl_version_info_data& version) {
  if (version.ssl_version == nullptr ||
      !std::string_view(version.ssl_version).starts_with("OpenSSL/")) {
    return nullptr;
  }
  static OpenSsl ssl;
  const bool hash = ResolveSsl(library, "X509_NAME_hash_ex", ssl.name_hash_ex) ||
                    ResolveSsl(library, "X509_NAME_hash", ssl.name_hash);
  const bool found =
      hash && ResolveSsl(library, "X509_STORE_new", ssl.store_new) &&
      ResolveSsl(library, "X509_STORE_free", ssl.store_free) &&
      ResolveSsl(library, "X509_STORE_set_flags", ssl.store_set_flags) &&
      ResolveSsl(library, "X509_STORE_add_lookup", ssl.store_add_lookup) &&
      ResolveSsl(library, "X509_STORE_set_ex_data", ssl.store_set_ex_data) &&
      ResolveSsl(library, "X509_STORE_get_ex_data", ssl.store_get_ex_data) &&
      ResolveSsl(library, "X509_STORE_set_get_issuer", ssl.store_set_get_issuer) &&
      ResolveSsl(library, "X509_STORE_set_lookup_certs", ssl.store_set_lookup_certs) &&
      ResolveSsl(library, "X509_STORE_CTX_get0_store", ssl.store_of) &&
      ResolveSsl(library, "X509_STORE_CTX_get1_issuer", ssl.get1_issuer) &&
      ResolveSsl(library, "X509_STORE_CTX_get1_certs", ssl.get1_certs) &&
      ResolveSsl(library, "X509_LOOKUP_file", ssl.lookup_file) &&
      ResolveSsl(library, "X509_LOOKUP_ctrl", ssl.lookup_ctrl) &&
      ResolveSsl(library, "X509_load_cert_file", ssl.load_cert_file) &&
      ResolveSsl(library, "X509_get_issuer_name", ssl.issuer_name) &&
      ResolveSsl(library, "d2i_X509", ssl.read_certificate) &&
      ResolveSsl(library, "X509_STORE_add_cert", ssl.store_add_cert) &&
      ResolveSsl(library, "X509_free", ssl.certificate_free) &&
      ResolveSsl(library, "CRYPTO_get_ex_new_index", ssl.ex_new_index) &&
      ResolveSsl(library, "SSL_CTX_ctrl", ssl.ctx_ctrl) &&
      ResolveSsl(library, "SSL_CTX_set_ex_data", ssl.ctx_set_ex_data) &&
      ResolveSsl(library, "SSL_CTX_get_ex_data", ssl.ctx_get_ex_data) &&
      ResolveSsl(library, "SSL_CTX_set_info_callback", ssl.ctx_set_info_callback) &&
      ResolveSsl(library, "SSL_get_SSL_CTX", ssl.context_of) &&
      ResolveSsl(library, "ERR_clear_error", ssl.clear_errors) &&
      ResolveSsl(library, "ERR_set_mark", ssl.set_error_mark) &&
      ResolveSsl(library, "ERR_pop_to_mark", ssl.pop_to_error_mark);
  // They are the OpenSSL's that libcurl speaks TLS through, not another's that the process holds,
  // only when their version is the one libcurl reports: "OpenSSL/3.0.22" for "OpenSSL 3.0.22 25
  // Aug 2026", or as libcurl before 7.78 writes it from the version number, "OpenSSL/3.0.0v".
  const char* (*version_text)(int) = nullptr;
  unsigned long (*version_number)() = nullptr;
  if (!found || !ResolveSsl(library, "OpenSSL_version", version_text) ||
      !ResolveSsl(library, "OpenSSL_version_num", version_number)) {
    return nullptr;
  }
  const std::string_view reported = std::string_view(version.ssl_version).substr(8);
  std::string_view text = version_text(OPENSSL_VERSION);
  text = text.starts_with("OpenSSL ") ? text.substr(8, text.find(' ', 8) - 8) : "";
  const unsigned long number = version_number();
  const unsigned long patch = (number >> 4) & 0xff;
  char written[32];
  std::snprintf(written, sizeof written, "%lx.%lx.%lx%c%c", (number >> 28) & 0xf,
                (number >> 20) & 0xff, (number >> 12) & 0xff,
                patch == 0   ? '\0'
                : patch > 26 ? 'z'
                             : static_cast<char>(patch + 'a' - 1),
                patch > 26 ? static_cast<char>((patch - 1) % 26 + 'a' + 1) : '\0');
  return !text.empty() && (reported == text || reported == std::string_view(written)) ? &ssl
                                                                                      : nullptr;
}

// The authorities as the variables name them, else the system's: a TLS library other than
// OpenSSL reads them by its own rules.
Trust NamedTrust() {
  Trust trust{os::GetEnvOrEmpty("SSL_CERT_FILE"), os::GetEnvOrEmpty("SSL_CERT_DIR")};
  return trust == Trust{} ? TrustStore() : trust;
}

// The sockets of a transfer whose handshake no TLS context marks, made here with the address each
// connects to, so that the transfer loop can see when a connection stands: libcurl from 7.88 says
// so only once TLS stands too. libcurl closes them, at times after the transfer has ended.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  const curl_socket_t socket = OpenSocket(*address);
  if (socket != CURL_SOCKET_BAD) {
    static_cast<Exchange*>(user)->sockets.push_back(
        {socket, std::string(reinterpret_cast<const char*>(&address->addr), address->addrlen)});
  }
  return socket;
}

// Whether one of those sockets is connected to the address it was made for: a number that
// libcurl has closed may stand for another socket since.
bool Connected(const Exchange& exchange) {
  for (const Exchange::Socket& made : exchange.sockets) {
    if (ConnectedTo(made.socket, made.peer)) return true;
  }
  return false;
}

// What libcurl's own store of authorities reads when the transport's checks the server: a list
// of revocations that names none, by an issuer that is no authority, signed by a key made for it
// and thrown away. Read as a blob it leaves no room for a bundle or folder that libcurl was built
// with (libcurl 8.21 reads those wherever no file is named), costs next to nothing to parse, and
// trusts nothing.
constexpr char kNoRevocations[] =
    "-----BEGIN X509 CRL-----\n"
    "MIGpMFACAQEwCgYIKoZIzj0EAwIwDzENMAsGA1UEAwwEbm9uZRcNMjYxMjE3MjIz\n"
    "NzUxWhgPMjEyNjExMjMyMjM3NTFaoA4wDDAKBgNVHRQEAwIBATAKBggqhkjOPQQD\n"
    "AgNJADBGAiEAv8qFAa1jmc5uA+ZPY8up9ndLE3de6NB4ZQQ1qSs4/OoCIQDw3Z6w\n"
    "RG3ZHlsPG0oiemZYY17F7oeT++oq4EVEGycsnw==\n"
    "-----END X509 CRL-----\n";

// Where libcurl makes no TLS context of OpenSSL's, the handshake that the transfer's sockets and
// requests mark next: the proxy's until it has ended, then the server's once the tunnel stands.
Exchange::Handshake* NextMarked(Exchange& exchange) {
  if (!exchange.sockets_mark_tls) return nullptr;
  const bool proxy_first = exchange.proxy_tls.expected && !exchange.proxy_tls.done;
  Exchange::Handshake& next = proxy_first ? exchange.proxy_tls : exchange.server_tls;
  if (!next.expected || next.done) return nullptr;
  if (&next == &exchange.server_tls && InProxyAnswer(exchange)) return nullptr;
  return &next;
}

// That handshake begins once a socket is connected to the address it was made for.
void MarkBySockets(Exchange& exchange, Clock::time_point now) {
  Exchange::Handshake* next = NextMarked(exchange);
  if (next != nullptr && !next->start && Connected(exchange)) next->start = now;
}

// And it has ended once the request that follows it goes out, the tunnel request or the
// server's own; a tunnel request to an HTTP proxy follows none.
int OnDebug(CURL*, curl_infotype type, char*, std::size_t, void* user) {
  if (type != CURLINFO_HEADER_OUT) return 0;
  if (Exchange::Handshake* ended = NextMarked(*static_cast<Exchange*>(user))) {
    if (!ended->start) ended->start = Clock::now();
    ended->done = true;
  }
  return 0;
}

// The limit that opening the connection stands under now, and when it is due: a handshake's own
// while one is under way, else the connect limit from the transfer's start until the last
// handshake has ended; none when the handshakes are not watched or have ended.
struct ConnectLimit {
  Stop stop;
  Clock::time_point due;
};
std::optional<ConnectLimit> LimitNow(const Exchange& exchange) {
  if (!exchange.tls && !exchange.sockets_mark_tls) return std::nullopt;
  if (const Exchange::Handshake* handshake = HandshakeUnderway(exchange)) {
    return ConnectLimit{Stop::kHandshake, *handshake->start + exchange.handshake_timeout};
  }
  const Exchange::Handshake& last =
      exchange.server_tls.expected ? exchange.server_tls : exchange.proxy_tls;
  if (last.done) return std::nullopt;
  return ConnectLimit{Stop::kConnectLimit, exchange.start + kConnectLimit};
}

// Why the connection's opening or a handshake has outlasted its limit, or Stop::kNone. The
// transfer loop asks this itself: libcurl 8.21 calls no progress callback until the TLS session
// stands.
Stop OverConnectLimits(Exchange& exchange, Clock::time_point now) {
  MarkBySockets(exchange, now);
  const std::optional<ConnectLimit> limit = LimitNow(exchange);
  return limit && now >= limit->due ? limit->stop : Stop::kNone;
}

// How long the transfer loop may wait for libcurl: up to a second, and no later than the next
// limit of OverConnectLimits, but never 0, which would spin.
int WaitMilliseconds(const Exchange& exchange, Clock::time_point now) {
  std::chrono::milliseconds wait(1000);
  if (const std::optional<ConnectLimit> limit = LimitNow(exchange)) {
    wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(limit->due - now));
  }
  return static_cast<int>(std::max(wait, std::chrono::milliseconds(1)).count());
}

// The socket to wait on until it can be read from, where libcurl would wait until one can be
// written to while the proxy's TLS handshake waits for the proxy's answer: libcurl 7.76 and 7.81
// ask that of a socket that can always be written to, and the wait would spin. CURL_SOCKET_BAD
// where libcurl's own wait holds: on another TLS library the proxy's handshake is marked from its
// connection, which libcurl may not have seen yet, and its first message waits for the socket to
// be written.
curl_socket_t ProxyHandshakeSocket(const Curl& curl, CURLM* multi, const Exchange& exchange) {
  if (!exchange.tls || HandshakeUnderway(exchange) != &exchange.proxy_tls) return CURL_SOCKET_BAD;
  fd_set read, write, error;
  FD_ZERO(&read);
  FD_ZERO(&write);
  FD_ZERO(&error);
  int most = -1;
  if (curl.multi_fdset(multi, &read, &write, &error, &most) != CURLM_OK) return CURL_SOCKET_BAD;
  for (int socket = 0; socket <= most; ++socket) {
    const auto handle = static_cast<curl_socket_t>(socket);
    if (FD_ISSET(handle, &write) && !FD_ISSET(handle, &read)) return handle;
  }
  return CURL_SOCKET_BAD;
}

// Sets options one after the other and keeps the first that libcurl refuses.
class Setter {
 public:
  Setter(const Curl& curl, CURL* handle) : curl_(curl), handle_(handle) {}

  template <class V>
  CURLcode operator()(CURLoption option, V value) {
    const CURLcode code = curl_.easy_setopt(handle_, option, value);
    if (code != CURLE_OK && refused_ == CURLE_OK) {
      refused_ = code;
      option_ = option;
    }
    return code;
  }

  Result<void> Outcome() const {
    if (refused_ == CURLE_OK) return {};
    return MakeError("HTTP is not available: libcurl refused option " + std::to_string(option_) +
                         ": " + curl_.easy_strerror(refused_),
                     ErrorKind::kNetwork);
  }

 private:
  const Curl& curl_;
  CURL* handle_;
  CURLcode refused_ = CURLE_OK;
  CURLoption option_{};
};

const std::string kEmpty;

}  // namespace

Result<const Curl*> LoadCurl() {
  static const Result<const Curl*> loaded = []() -> Result<const Curl*> {
    const auto unavailable = [](const std::string& why) {
      return MakeError("HTTP is not available: " + why, ErrorKind::kNetwork);
    };
    std::string why;
    void* library = OpenCurlLibrary(why);
    if (library == nullptr) return unavailable(why);
    curl_version_info_data* (*version_info)(CURLversion) = nullptr;
    if (!Resolve(library, "curl_version_info", version_info)) {
      return unavailable("libcurl lacks curl_version_info, which this program needs");
    }
    const curl_version_info_data& version = *version_info(CURLVERSION_NOW);
    const std::string named =
        "libcurl " + text::EscapeControls(
                         std::string_view(version.version ? version.version : "").substr(0, 32));
    if (version.version_num < kOldestCurlNumber) {
      return unavailable(named + " is older than " + kOldestCurl +
                         ", the oldest that this program runs with");
    }
    static Curl curl;
    const char* missing = nullptr;
    const auto need = [&](const char* name, auto& function) {
      if (missing == nullptr && !Resolve(library, name, function)) missing = name;
    };
    need("curl_global_init", curl.global_init);
    need("curl_easy_init", curl.easy_init);
    need("curl_easy_setopt", curl.easy_setopt);
    need("curl_easy_getinfo", curl.easy_getinfo);
    need("curl_easy_cleanup", curl.easy_cleanup);
    need("curl_easy_strerror", curl.easy_strerror);
    need("curl_multi_init", curl.multi_init);
    need("curl_multi_add_handle", curl.multi_add_handle);
    need("curl_multi_remove_handle", curl.multi_remove_handle);
    need("curl_multi_perform", curl.multi_perform);
    need("curl_multi_poll", curl.multi_poll);
    need("curl_multi_fdset", curl.multi_fdset);
    need("curl_multi_info_read", curl.multi_info_read);
    need("curl_multi_cleanup", curl.multi_cleanup);
    need("curl_slist_append", curl.slist_append);
    need("curl_slist_free_all", curl.slist_free_all);
    if (missing != nullptr) {
      return unavailable(named + " lacks " + missing + ", which this program needs");
    }
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      return unavailable("libcurl could not be initialised");
    }
    curl.openssl = FindOpenSsl(library, version);
    const std::string_view tls = version.ssl_version != nullptr ? version.ssl_version : "";
    curl.gnutls = tls.starts_with("GnuTLS/");
    curl.nss = tls.starts_with("NSS/");
    return &curl;
  }();
  return loaded;
}

CURLM* ThreadMulti(const Curl& curl) {
  struct Holder {
    const Curl* curl = nullptr;
    CURLM* multi = nullptr;
    ~Holder() {
      if (multi != nullptr) curl->multi_cleanup(multi);
    }
  };
  thread_local Holder holder;
  if (holder.multi == nullptr) {
    holder.curl = &curl;
    holder.multi = curl.multi_init();
  }
  return holder.multi;
}

CURLcode Perform(Transfer& transfer) {
  const Curl& curl = transfer.curl;
  CURLM* multi = ThreadMulti(curl);
  CURLMcode failed =
      multi == nullptr ? CURLM_OUT_OF_MEMORY : curl.multi_add_handle(multi, transfer.handle);
  std::optional<CURLcode> outcome;
  if (failed == CURLM_OK) {
    // As libcurl's own blocking perform runs it: the wait ends early when a socket is ready or
    // one of libcurl's timers is due, and at the latest when a limit of the connection is.
    Exchange& exchange = transfer.exchange;
    running_exchange = &exchange;
    while (failed == CURLM_OK && !outcome) {
      int running = 0;
      const int wait = WaitMilliseconds(exchange, Clock::now());
      if (const curl_socket_t socket = ProxyHandshakeSocket(curl, multi, exchange);
          socket != CURL_SOCKET_BAD) {
        WaitReadable(socket, wait);
      } else {
        failed = curl.multi_poll(multi, nullptr, 0, wait, nullptr);
      }
      if (failed == CURLM_OK) failed = curl.multi_perform(multi, &running);
      if (failed != CURLM_OK) continue;
      if (running > 0) {
        exchange.stop = OverConnectLimits(exchange, Clock::now());
        if (exchange.stop != Stop::kNone) outcome = CURLE_ABORTED_BY_CALLBACK;
        continue;
      }
      int left = 0;
      while (const CURLMsg* message = curl.multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == transfer.handle) {
          outcome = message->data.result;
        }
      }
    }
    curl.multi_remove_handle(multi, transfer.handle);
    running_exchange = nullptr;
  }
  if (failed == CURLM_OK) return *outcome;
  return failed == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
}

curl_slist* HeaderLines(const Curl& curl, const Request& request, bool& ok) {
  curl_slist* list = nullptr;
  const auto add = [&](const std::string& line) {
    curl_slist* next = curl.slist_append(list, line.c_str());
    if (next == nullptr) ok = false;
    if (next != nullptr) list = next;
  };
  for (const auto& [name, value] : request.header) {
    // "Name:" would remove the header; "Name;" sends it with an empty value.
    add(value.empty() ? name + ";" : name + ": " + value);
  }
  for (const char* name : {"Accept", "Content-Type", "Expect"}) {
    if (HeaderValue(request.header, name).empty()) add(std::string(name) + ":");
  }
  return list;
}

Result<void> Configure(Transfer& transfer, const Request& request, const Options& options,
                       bool https) {
  const Curl& curl = transfer.curl;
  CURL* handle = transfer.handle;
  Exchange& exchange = transfer.exchange;
  Setter set(curl, handle);
  set(CURLOPT_ERRORBUFFER, transfer.error);
  set(CURLOPT_URL, request.url.c_str());
  // The allowlist by name came with libcurl 7.85; the bit mask before it says the same.
  if (curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK) {
    set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  }
  set(CURLOPT_PATH_AS_IS, 1L);  // the URL goes out as the caller wrote it
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  set(CURLOPT_TCP_KEEPALIVE, 1L);
  set(CURLOPT_TCP_KEEPIDLE, 30L);
  set(CURLOPT_TCP_KEEPINTVL, 30L);
  // A connection and a TLS session of its own for each request: none rides on an earlier one.
  set(CURLOPT_FRESH_CONNECT, 1L);
  set(CURLOPT_FORBID_REUSE, 1L);
  set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
  set(CURLOPT_FOLLOWLOCATION, 0L);
  // No coding is unpacked, whatever the answer names: before 8.1 libcurl would unpack transfer
  // codings as well as content codings that no request asked for.
  set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // The body ends where the plug-in reads its length (answer_reader.h): up to 8.14 libcurl reads
  // a folded Content-Length by its first line alone, and 8.14 refuses that line when it is empty.
  set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
  set(CURLOPT_HTTPHEADER, transfer.header);
  // The proxy's answer to the tunnel request goes to the header callback too, read by its rules.
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
  set(CURLOPT_HEADERFUNCTION, OnHeader);
  set(CURLOPT_HEADERDATA, &exchange);
  set(CURLOPT_WRITEFUNCTION, OnBody);
  set(CURLOPT_WRITEDATA, &exchange);

  exchange.body_limit = options.max_body;
  if (request.budget != nullptr && request.budget->left() < options.max_body) {
    exchange.body_limit = request.budget->left();
    exchange.budget = request.budget;
  }

  // The proxy is the transport's to choose: libcurl's choice of one, and of the hosts NO_PROXY
  // exempts, changes between its versions.
  std::string proxy = ProxyFor(request.url);
  if (!proxy.empty() && ProxyExempts(FirstSet("NO_PROXY", "no_proxy"), HostName(request.url))) {
    proxy.clear();
  }
  set(CURLOPT_PROXY, proxy.c_str());  // "" also stops libcurl reading the variables
  set(CURLOPT_NOPROXY, "");
  // libcurl takes a proxy without a scheme for an HTTP one. An https URL goes through an HTTP
  // proxy's tunnel, whose answer comes first.
  const std::string proxy_scheme = SchemeOf(proxy);
  exchange.via = proxy.empty() ? Exchange::Via::kDirect
                 : proxy_scheme.empty() || proxy_scheme == "http" || proxy_scheme == "https"
                     ? Exchange::Via::kHttpProxy
                     : Exchange::Via::kOtherProxy;
  if (exchange.via == Exchange::Via::kHttpProxy && https) exchange.phase = Phase::kProxyStatusLine;
  // libcurl has no limit of its own for a handshake: the transfer loop holds the connection's
  // opening and each handshake to theirs, from the moment its TLS context is made. Where libcurl
  // cannot say when that is, its connect limit covers all.
  exchange.proxy_tls.expected = proxy_scheme == "https";
  exchange.server_tls.expected = https;
  const bool tls = exchange.proxy_tls.expected || https;
  exchange.handshake_timeout = options.handshake_timeout;
  exchange.tls = tls && curl.openssl != nullptr &&
                 curl.easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, OnTlsStart) == CURLE_OK &&
                 curl.easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &exchange) == CURLE_OK;
  // Elsewhere the transfer's sockets and requests tell, but through a SOCKS proxy, whose
  // negotiation no callback marks.
  exchange.sockets_mark_tls = tls && !exchange.tls && exchange.via != Exchange::Via::kOtherProxy;
  if (exchange.sockets_mark_tls) {
    set(CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, &exchange);
    // libcurl calls the debug function only when verbose, and then writes nothing itself.
    set(CURLOPT_DEBUGFUNCTION, OnDebug);
    set(CURLOPT_DEBUGDATA, &exchange);
    set(CURLOPT_VERBOSE, 1L);
  }
  const bool watched = exchange.tls || exchange.sockets_mark_tls;
  const int handshakes = watched ? exchange.proxy_tls.expected + https : 0;
  const auto connect = kConnectLimit + handshakes * options.handshake_timeout;
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));

  // The proxy's TLS is checked as the server's is, against the same authorities.
  const long verify = options.insecure ? 0L : 1L;
  set(CURLOPT_SSL_VERIFYPEER, verify);
  set(CURLOPT_SSL_VERIFYHOST, 2 * verify);
  set(CURLOPT_PROXY_SSL_VERIFYPEER, verify);
  set(CURLOPT_PROXY_SSL_VERIFYHOST, 2 * verify);
  if (tls && !options.insecure) {
    struct Places {
      CURLoption file, folder, blob;
    };
    constexpr Places kPlaces[] = {
        {CURLOPT_CAINFO, CURLOPT_CAPATH, CURLOPT_CAINFO_BLOB},
        {CURLOPT_PROXY_CAINFO, CURLOPT_PROXY_CAPATH, CURLOPT_PROXY_CAINFO_BLOB}};
    const Trust trust = exchange.tls ? TrustStore() : NamedTrust();
    if (exchange.tls) {
      Result<std::shared_ptr<const Authorities>> authorities =
          LoadAuthorities(*curl.openssl, trust);
      if (!authorities) return authorities.error();
      exchange.authorities = *std::move(authorities);
      curl_blob none{const_cast<char*>(kNoRevocations), sizeof kNoRevocations - 1, CURL_BLOB_COPY};
      for (const Places& places : kPlaces) {
        set(places.file, static_cast<const char*>(nullptr));
        set(places.folder, static_cast<const char*>(nullptr));
        // Unknown before libcurl 7.77, which reads no bundle of its own where none is named.
        curl.easy_setopt(handle, places.blob, &none);
      }
    } else {
      // Another library would open a FIFO, say, and wait past every limit.
      if (!trust.file.empty() && !IsFile(trust.file)) return UnreadableAuthorities();
      const auto text = [](const std::string& value) {
        return value.empty() ? static_cast<const char*>(nullptr) : value.c_str();
      };
      for (const Places& places : kPlaces) {
        set(places.file, text(trust.file));
        set(places.folder, text(trust.folder));
      }
    }
  }

  const bool sends_body = request.body || request.method == "POST" || request.method == "PUT" ||
                          request.method == "PATCH";
  if (request.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (sends_body) {
    // Not copied: the request outlives the transfer.
    const std::string& body = request.body ? *request.body : kEmpty;
    set(CURLOPT_POSTFIELDS, body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
    set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET" && sends_body) {
    set(CURLOPT_CUSTOMREQUEST, "GET");
  }
  return set.Outcome();
}

}  // namespace platform::http
