// The real transport over libcurl. The library is loaded when the first request is made, not when
// the program starts: a metadata or help run then costs no more than a bare process, while the
// thirty-odd libraries behind libcurl would otherwise be mapped and relocated on every start.
//
// The older protocol allowlist stands in for the newer one on libcurl before 7.85; its name is
// marked deprecated in later headers.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/text/size.h"

namespace platform::http {
namespace {

using Clock = std::chrono::steady_clock;
using text::SizeText;

// The functions of libcurl this transport calls, resolved once.
struct Curl {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_reset)(CURL*);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

template <class F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

Result<const Curl*> LoadCurl() {
  static const Result<const Curl*> loaded = []() -> Result<const Curl*> {
    // The runtime's soname: the development symlink need not exist where the plug-in runs.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      return MakeError(std::string("HTTP is not available: libcurl could not be loaded: ") +
                           (why ? why : "unknown reason"),
                       ErrorKind::kNetwork);
    }
    static Curl curl;
    if (!Resolve(library, "curl_global_init", curl.global_init) ||
        !Resolve(library, "curl_easy_init", curl.easy_init) ||
        !Resolve(library, "curl_easy_setopt", curl.easy_setopt) ||
        !Resolve(library, "curl_easy_perform", curl.easy_perform) ||
        !Resolve(library, "curl_easy_getinfo", curl.easy_getinfo) ||
        !Resolve(library, "curl_easy_reset", curl.easy_reset) ||
        !Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) ||
        !Resolve(library, "curl_easy_strerror", curl.easy_strerror) ||
        !Resolve(library, "curl_slist_append", curl.slist_append) ||
        !Resolve(library, "curl_slist_free_all", curl.slist_free_all)) {
      return MakeError("HTTP is not available: libcurl lacks a function this program needs",
                       ErrorKind::kNetwork);
    }
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      return MakeError("HTTP is not available: libcurl could not be initialised",
                       ErrorKind::kNetwork);
    }
    return &curl;
  }();
  return loaded;
}

// Opening the connection: name, TCP and, through a proxy, the tunnel.
constexpr auto kConnectLimit = std::chrono::seconds(30);
// Header lines past this are no answer that a client of ours could read.
constexpr std::size_t kMaxHeader = std::size_t{1} << 20;

// Verification results of OpenSSL (x509_vfy.h), which libcurl reports as they are.
constexpr long kVerifyOk = 0;
constexpr long kUnspecified = 1;
constexpr long kUnableToGetIssuerCert = 2;
constexpr long kDepthZeroSelfSigned = 18;
constexpr long kSelfSignedInChain = 19;
constexpr long kUnableToGetIssuerCertLocally = 20;
constexpr long kUnableToVerifyLeafSignature = 21;
constexpr long kHostnameMismatch = 62;
constexpr long kIPAddressMismatch = 64;

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string FirstSet(const char* upper, const char* lower) {
  std::string value = Getenv(upper);
  return value.empty() ? Getenv(lower) : value;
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

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last + 1 - first));
}

// ---- The authorities certificates are checked against ----

constexpr char kHashedFolder[] = "/etc/ssl/certs";
// The bundles of systems whose hashed folder holds no hash links, in the order looked for.
constexpr const char* kBundles[] = {
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL and their kin
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // the same, without the link
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/tls/cacert.pem",
    "/etc/ssl/cert.pem",
    "/etc/ssl/certs/ca-certificates.crt",
};

// "5ad8a5d6.0": a subject hash in lower-case hexadecimal, a dot and a sequence number, the name
// under which a hashed folder holds a certificate.
bool IsHashName(std::string_view name) {
  if (name.size() < 10 || name[8] != '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool digit = c >= '0' && c <= '9';
    if (i < 8 && !digit && !(c >= 'a' && c <= 'f')) return false;
    if (i > 8 && !digit) return false;
  }
  return true;
}

bool HoldsHashLinks(const char* folder) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    found = IsHashName(entry->d_name);
  }
  ::closedir(dir);
  return found;
}

bool IsFile(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A bundle file and a hashed folder to check certificates against; "" names none.
struct Trust {
  std::string file;
  std::string folder;
};

Trust TrustStore() {
  std::string file = Getenv("SSL_CERT_FILE");
  std::string folder = Getenv("SSL_CERT_DIR");
  if (!file.empty() || !folder.empty()) {
    return {std::move(file), folder.empty() ? kHashedFolder : std::move(folder)};
  }
  // A lookup by hash costs a connection next to nothing, while parsing a whole bundle costs a run
  // tens of milliseconds of CPU: the bundle only where the system has no hashed folder.
  static const Trust system = []() -> Trust {
    if (HoldsHashLinks(kHashedFolder)) return {"", kHashedFolder};
    for (const char* bundle : kBundles) {
      if (IsFile(bundle)) return {bundle, ""};
    }
    return {"", kHashedFolder};
  }();
  return system;
}

// ---- One transfer ----

// Why a callback ended the transfer.
enum class Stop { kNone, kHeaderLimit, kBodyLimit, kBudget, kMemory, kConnectLimit, kHandshake };

// What libcurl hands back while a transfer runs, and the limits it is held to.
struct Exchange {
  const Curl* curl = nullptr;
  CURL* handle = nullptr;
  Response response;
  std::size_t header_bytes = 0;
  std::size_t body_limit = 0;
  bool budget_binds = false;  // body_limit is what the live BodyBudget has left
  bool tls = false;           // the handshake is watched: an https URL, and libcurl marks it
  Clock::time_point start;
  std::optional<Clock::time_point> handshake_start;  // the connection stands, TLS begins
  bool handshake_done = false;
  std::chrono::milliseconds handshake_timeout{0};
  Stop stop = Stop::kNone;
};

// The handle of this thread's transfers, made at the first one. libcurl keeps in it what holds
// from one transfer to the next, the authorities read from a bundle above all, whose parsing
// would otherwise cost each request tens of milliseconds; every transfer still opens and closes a
// connection of its own.
CURL* ThreadHandle(const Curl& curl) {
  struct Holder {
    const Curl* curl = nullptr;
    CURL* handle = nullptr;
    ~Holder() {
      if (handle != nullptr) curl->easy_cleanup(handle);
    }
  };
  thread_local Holder holder;
  if (holder.handle == nullptr) {
    holder.curl = &curl;
    holder.handle = curl.easy_init();
  }
  return holder.handle;
}

// One transfer on the thread's handle, with what the handle points at while it runs: the header
// lines, the buffer in which libcurl words a failure, and the exchange its callbacks fill. The
// handle is reset before any of them goes, so that it never points at what is gone.
struct Transfer {
  explicit Transfer(const Curl& library) : curl(library), handle(ThreadHandle(library)) {
    exchange.curl = &curl;
    exchange.handle = handle;
  }
  ~Transfer() {
    if (handle != nullptr) curl.easy_reset(handle);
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

// A callback must not let an exception unwind through libcurl's frames: running out of memory
// ends the transfer instead.
template <class F>
std::size_t Guarded(Exchange& exchange, F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    exchange.stop = Stop::kMemory;
    return 0;
  }
}

std::size_t StopWith(Exchange& exchange, Stop stop) {
  exchange.stop = stop;
  return 0;
}

// Each call is one header line with its CR LF; a new status line (after an interim 1xx answer)
// starts the header afresh.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  exchange.header_bytes += line.size();
  if (exchange.header_bytes > kMaxHeader) return StopWith(exchange, Stop::kHeaderLimit);
  return Guarded(exchange, [&] {
    Response& response = exchange.response;
    if (line.starts_with("HTTP/")) {
      response = Response{};
      const std::size_t code = line.find(' ');
      if (code != std::string_view::npos) {
        const std::string_view rest = line.substr(code + 1);
        response.status = std::atoi(std::string(rest.substr(0, 3)).c_str());
        response.reason = rest.size() > 4 ? Trim(rest.substr(4)) : "";
      }
      return line.size();
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
      response.header.emplace_back(CanonicalHeaderKey(line.substr(0, colon)),
                                   Trim(line.substr(colon + 1)));
    }
    return line.size();
  });
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  std::string& body = exchange.response.body;
  const std::size_t n = size * count;
  const Stop over = exchange.budget_binds ? Stop::kBudget : Stop::kBodyLimit;
  return Guarded(exchange, [&]() -> std::size_t {
    if (body.empty()) {
      // A body announced past the limit is refused before any of it is kept; one within it
      // gets its one allocation.
      const std::string_view length = HeaderValue(exchange.response.header, "Content-Length");
      const long long announced = std::atoll(std::string(length).c_str());
      if (announced > 0 && static_cast<unsigned long long>(announced) > exchange.body_limit) {
        return StopWith(exchange, over);
      }
      if (announced > 0) body.reserve(static_cast<std::size_t>(announced));
    }
    if (n > exchange.body_limit - body.size()) return StopWith(exchange, over);
    body.append(data, n);
    return n;
  });
}

// Marks the moment the connection stands and the TLS handshake begins: libcurl makes the TLS
// context then.
CURLcode OnTlsStart(CURL*, void*, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  if (!exchange.handshake_start) exchange.handshake_start = Clock::now();
  return CURLE_OK;
}

// Called about once a second while the connection is made, more often once data flows: holds
// opening the connection and the handshake to their own limits.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& exchange = *static_cast<Exchange*>(user);
  if (!exchange.tls || exchange.handshake_done) return 0;
  const Clock::time_point now = Clock::now();
  if (!exchange.handshake_start) {
    if (now - exchange.start < kConnectLimit) return 0;
    exchange.stop = Stop::kConnectLimit;
    return 1;
  }
  curl_off_t done_us = 0;
  exchange.curl->easy_getinfo(exchange.handle, CURLINFO_APPCONNECT_TIME_T, &done_us);
  if (done_us > 0) {
    exchange.handshake_done = true;
    return 0;
  }
  if (now - *exchange.handshake_start < exchange.handshake_timeout) return 0;
  exchange.stop = Stop::kHandshake;
  return 1;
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

// The request's header lines as libcurl takes them, and the suppression of those it would add
// of its own accord, so that what goes out is what the request holds (and what a trace shows).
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

Error CertificateFailure(const Transfer& transfer, std::string message) {
  long result = 0;
  transfer.curl.easy_getinfo(transfer.handle, CURLINFO_SSL_VERIFYRESULT, &result);
  switch (result) {
    case kUnableToGetIssuerCert:
    case kDepthZeroSelfSigned:
    case kSelfSignedInChain:
    case kUnableToGetIssuerCertLocally:
    case kUnableToVerifyLeafSignature:
      return MakeError(std::move(message), ErrorKind::kCertUnknownAuthority);
    // The chain was good and libcurl's own host name check refused it: the result stays good,
    // or is marked unspecified.
    case kVerifyOk:
    case kUnspecified:
    case kHostnameMismatch:
    case kIPAddressMismatch:
      return MakeError(std::move(message), ErrorKind::kCertHostMismatch);
    default:
      return MakeError(std::move(message), ErrorKind::kCertInvalid);
  }
}

Error Failure(const Transfer& transfer, CURLcode code, const Options& options,
              Clock::duration elapsed) {
  const Exchange& exchange = transfer.exchange;
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
  switch (exchange.stop) {
    case Stop::kNone:
      break;
    case Stop::kHeaderLimit:
      return MakeError("the answer's header is larger than the limit of " + SizeText(kMaxHeader),
                       ErrorKind::kNetwork);
    case Stop::kBodyLimit:
      return MakeError(
          "the answer's body is larger than the limit of " + SizeText(options.max_body),
          ErrorKind::kNetwork);
    case Stop::kBudget:
      return MakeError("the answers' bodies together are larger than the limit of " +
                           SizeText(BodyBudget::Current()->limit()),
                       ErrorKind::kNetwork);
    case Stop::kMemory:
      return MakeError("out of memory for the answer", ErrorKind::kNetwork);
    case Stop::kConnectLimit:
      return MakeError(
          "Connection timed out after " + std::to_string(milliseconds.count()) + " milliseconds",
          ErrorKind::kConnect);
    case Stop::kHandshake:
      return MakeError("TLS handshake timeout", ErrorKind::kNetwork);
  }
  std::string message =
      transfer.error[0] != '\0' ? transfer.error : transfer.curl.easy_strerror(code);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return MakeError(std::move(message), ErrorKind::kConnect);
    case CURLE_OPERATION_TIMEDOUT: {
      // libcurl says "timed out" for both limits; the clock tells which one it was.
      const bool overall = options.timeout.count() > 0 &&
                           milliseconds + std::chrono::milliseconds(50) >= options.timeout;
      if (overall) return MakeError(std::move(message), ErrorKind::kTimeout);
      // The connect limit: a handshake that stalled had its connection.
      curl_off_t connect_us = 0;
      transfer.curl.easy_getinfo(transfer.handle, CURLINFO_CONNECT_TIME_T, &connect_us);
      const bool connected = connect_us > 0 || exchange.handshake_start.has_value();
      return MakeError(std::move(message), connected ? ErrorKind::kNetwork : ErrorKind::kConnect);
    }
    case CURLE_PEER_FAILED_VERIFICATION:
      return CertificateFailure(transfer, std::move(message));
    default:
      return MakeError(std::move(message), ErrorKind::kNetwork);
  }
}

class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(Options options) : options_(options) {}

  Result<Response> RoundTrip(const Request& request) override {
    // libcurl would guess plain HTTP for a URL without a scheme, and send the token in clear.
    const std::string scheme = SchemeOf(request.url);
    if (scheme != "http" && scheme != "https") {
      return MakeError("unsupported protocol scheme \"" + scheme + "\"", ErrorKind::kNetwork);
    }
    Result<const Curl*> loaded = LoadCurl();
    if (!loaded) return loaded.error();
    Transfer transfer(**loaded);
    if (transfer.handle == nullptr) {
      return MakeError("HTTP is not available: no libcurl handle", ErrorKind::kNetwork);
    }
    bool ok = true;
    transfer.header = HeaderLines(transfer.curl, request, ok);
    if (!ok) return MakeError("out of memory for the header", ErrorKind::kNetwork);
    if (Result<void> set = Configure(transfer, request, scheme == "https"); !set) {
      return set.error();
    }

    Exchange& exchange = transfer.exchange;
    exchange.start = Clock::now();
    const CURLcode code = transfer.curl.easy_perform(transfer.handle);
    const Clock::duration elapsed = Clock::now() - exchange.start;
    if (code != CURLE_OK) return Failure(transfer, code, options_, elapsed);
    if (BodyBudget* budget = BodyBudget::Current()) budget->Spend(exchange.response.body.size());
    return std::move(exchange.response);
  }

 private:
  Result<void> Configure(Transfer& transfer, const Request& request, bool https) {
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
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_TCP_KEEPIDLE, 30L);
    set(CURLOPT_TCP_KEEPINTVL, 30L);
    // A connection and a TLS session of its own for each request: none rides on an earlier one.
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_HTTPHEADER, transfer.header);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, &exchange);
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, &exchange);

    exchange.body_limit = options_.max_body;
    if (const BodyBudget* budget = BodyBudget::Current();
        budget && budget->left() < options_.max_body) {
      exchange.body_limit = budget->left();
      exchange.budget_binds = true;
    }

    // libcurl has no limit of its own for the handshake: the progress callback holds the
    // connection's opening and the handshake to theirs, from the moment the TLS context is made.
    // Where libcurl cannot say when that is, its connect limit covers both.
    exchange.handshake_timeout = options_.handshake_timeout;
    exchange.tls = https &&
                   curl.easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, OnTlsStart) == CURLE_OK &&
                   curl.easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &exchange) == CURLE_OK;
    const std::chrono::milliseconds connect =
        kConnectLimit + (exchange.tls ? options_.handshake_timeout : std::chrono::milliseconds(0));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(CURLOPT_XFERINFODATA, &exchange);

    const std::string proxy = ProxyFor(request.url);
    set(CURLOPT_PROXY, proxy.c_str());  // "" also stops libcurl reading the variables
    const std::string no_proxy = FirstSet("NO_PROXY", "no_proxy");
    if (!proxy.empty() && !no_proxy.empty()) set(CURLOPT_NOPROXY, no_proxy.c_str());

    const Trust trust = TrustStore();
    const auto text = [](const std::string& value) {
      return value.empty() ? static_cast<const char*>(nullptr) : value.c_str();
    };
    set(CURLOPT_SSL_VERIFYPEER, options_.insecure ? 0L : 1L);
    set(CURLOPT_SSL_VERIFYHOST, options_.insecure ? 0L : 2L);
    set(CURLOPT_CAINFO, text(trust.file));
    set(CURLOPT_CAPATH, text(trust.folder));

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

  static inline const std::string kEmpty;
  Options options_;
};

}  // namespace

std::unique_ptr<Transport> NewTransport(Options options) {
  return std::make_unique<CurlTransport>(options);
}

}  // namespace platform::http
