// The real transport over libcurl. The library is loaded when the first request is made, not when
// the program starts: a metadata or help run then costs no more than a bare process, while the
// thirty-odd libraries behind libcurl would otherwise be mapped and relocated on every start.
#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/http/http.h"
#include "platform/http/url.h"

namespace platform::http {
namespace {

// The functions of libcurl this transport calls, resolved once.
struct Curl {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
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

// What libcurl hands back while a transfer runs.
struct Exchange {
  Response response;
  bool connected = false;
};

// Each call is one header line with its CR LF; a new status line (after an interim 1xx answer)
// starts the header afresh.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& response = static_cast<Exchange*>(user)->response;
  const std::string_view line(data, size * count);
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
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = static_cast<Exchange*>(user)->response.body;
  if (body.empty()) {
    // One allocation for a body of announced size; a bogus size cannot make us reserve much.
    constexpr long long kMaxReserve = 64LL << 20;
    const std::string_view length =
        HeaderValue(static_cast<Exchange*>(user)->response.header, "Content-Length");
    const long long announced = std::atoll(std::string(length).c_str());
    if (announced > 0 && announced <= kMaxReserve) body.reserve(announced);
  }
  body.append(data, size * count);
  return size * count;
}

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

Error Failure(const Curl& curl, CURL* handle, CURLcode code, const char* buffer,
              const Exchange& exchange, const Options& options,
              std::chrono::steady_clock::duration elapsed) {
  std::string message = buffer[0] != '\0' ? buffer : curl.easy_strerror(code);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return MakeError(std::move(message), ErrorKind::kConnect);
    case CURLE_OPERATION_TIMEDOUT: {
      // libcurl says "timed out" for both limits; the clock tells which one it was.
      const bool overall =
          options.timeout.count() > 0 && elapsed + std::chrono::milliseconds(50) >= options.timeout;
      if (overall) return MakeError(std::move(message), ErrorKind::kTimeout);
      return MakeError(std::move(message),
                       exchange.connected ? ErrorKind::kNetwork : ErrorKind::kConnect);
    }
    case CURLE_PEER_FAILED_VERIFICATION: {
      long result = 0;
      curl.easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &result);
      switch (result) {
        case kUnableToGetIssuerCert:
        case kDepthZeroSelfSigned:
        case kSelfSignedInChain:
        case kUnableToGetIssuerCertLocally:
        case kUnableToVerifyLeafSignature:
          return MakeError(std::move(message), ErrorKind::kCertUnknownAuthority);
        // The chain was good and libcurl's own host name check refused it: the result stays
        // good, or is marked unspecified.
        case kVerifyOk:
        case kUnspecified:
        case kHostnameMismatch:
        case kIPAddressMismatch:
          return MakeError(std::move(message), ErrorKind::kCertHostMismatch);
        default:
          return MakeError(std::move(message), ErrorKind::kCertInvalid);
      }
    }
    default:
      return MakeError(std::move(message), ErrorKind::kNetwork);
  }
}

class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(Options options) : options_(options) {}

  Result<Response> RoundTrip(const Request& request) override {
    // libcurl would guess plain HTTP for a URL without a scheme, and send the token in clear.
    if (const std::string scheme = SchemeOf(request.url); scheme != "http" && scheme != "https") {
      return MakeError("unsupported protocol scheme \"" + scheme + "\"", ErrorKind::kNetwork);
    }
    Result<const Curl*> loaded = LoadCurl();
    if (!loaded) return loaded.error();
    const Curl& curl = **loaded;
    CURL* handle = curl.easy_init();
    if (handle == nullptr) {
      return MakeError("HTTP is not available: no libcurl handle", ErrorKind::kNetwork);
    }
    bool ok = true;
    curl_slist* header = HeaderLines(curl, request, ok);
    Result<Response> result = ok ? Perform(curl, handle, header, request)
                                 : MakeError("out of memory for the header", ErrorKind::kNetwork);
    curl.slist_free_all(header);
    curl.easy_cleanup(handle);
    return result;
  }

 private:
  Result<Response> Perform(const Curl& curl, CURL* handle, curl_slist* header,
                           const Request& request) {
    char error[CURL_ERROR_SIZE] = {};
    Exchange exchange;
    const auto set = curl.easy_setopt;
    set(handle, CURLOPT_URL, request.url.c_str());
    set(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    set(handle, CURLOPT_PATH_AS_IS, 1L);  // the URL goes out as the caller wrote it
    set(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(handle, CURLOPT_NOSIGNAL, 1L);
    set(handle, CURLOPT_CONNECTTIMEOUT_MS, 30'000L);
    set(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    set(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    set(handle, CURLOPT_TCP_KEEPIDLE, 30L);
    set(handle, CURLOPT_TCP_KEEPINTVL, 30L);
    set(handle, CURLOPT_FRESH_CONNECT, 1L);
    set(handle, CURLOPT_FORBID_REUSE, 1L);
    set(handle, CURLOPT_FOLLOWLOCATION, 0L);
    set(handle, CURLOPT_ERRORBUFFER, error);
    set(handle, CURLOPT_HTTPHEADER, header);
    set(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    set(handle, CURLOPT_HEADERDATA, &exchange);
    set(handle, CURLOPT_WRITEFUNCTION, OnBody);
    set(handle, CURLOPT_WRITEDATA, &exchange);

    const std::string proxy = ProxyFor(request.url);
    set(handle, CURLOPT_PROXY, proxy.c_str());  // "" also stops libcurl reading the variables
    const std::string no_proxy = FirstSet("NO_PROXY", "no_proxy");
    if (!proxy.empty() && !no_proxy.empty()) set(handle, CURLOPT_NOPROXY, no_proxy.c_str());

    // Certificates are looked up by subject hash in the system's directory: parsing the whole
    // bundle costs every connection tens of milliseconds of CPU.
    const std::string ca_file = Getenv("SSL_CERT_FILE");
    const std::string ca_dir = Getenv("SSL_CERT_DIR");
    set(handle, CURLOPT_SSL_VERIFYPEER, options_.insecure ? 0L : 1L);
    set(handle, CURLOPT_SSL_VERIFYHOST, options_.insecure ? 0L : 2L);
    set(handle, CURLOPT_CAINFO,
        ca_file.empty() ? static_cast<const char*>(nullptr) : ca_file.c_str());
    set(handle, CURLOPT_CAPATH, ca_dir.empty() ? "/etc/ssl/certs" : ca_dir.c_str());

    const bool sends_body = request.body || request.method == "POST" || request.method == "PUT" ||
                            request.method == "PATCH";
    if (request.method == "HEAD") {
      set(handle, CURLOPT_NOBODY, 1L);
    } else if (sends_body) {
      // Not copied: the request outlives the transfer.
      const std::string& body = request.body ? *request.body : kEmpty;
      set(handle, CURLOPT_POSTFIELDS, body.data());
      set(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
      set(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET" && sends_body) {
      set(handle, CURLOPT_CUSTOMREQUEST, "GET");
    }

    const auto start = std::chrono::steady_clock::now();
    const CURLcode code = curl.easy_perform(handle);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (code != CURLE_OK) {
      curl_off_t connect_us = 0;
      curl.easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connect_us);
      exchange.connected = connect_us > 0;
      return Failure(curl, handle, code, error, exchange, options_, elapsed);
    }
    return std::move(exchange.response);
  }

  static inline const std::string kEmpty;
  Options options_;
};

}  // namespace

std::unique_ptr<Transport> NewTransport(Options options) {
  return std::make_unique<CurlTransport>(options);
}

}  // namespace platform::http
