// The real transport: one round trip as one libcurl transfer (curl_handle.h), and the kind and
// words of every failure, whether libcurl or one of the transport's own limits ended it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/http/answer_reader.h"
#include "platform/http/curl_handle.h"
#include "platform/http/http.h"
#include "platform/http/trust_store.h"
#include "platform/http/url.h"
#include "platform/text/printf.h"
#include "platform/text/size.h"

namespace platform::http {
namespace {

using text::SizeText;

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

// GnuTLS's flags of a certificate refused (gnutls_certificate_status_t).
constexpr long kGnuTlsSignerNotFound = 1 << 6;
constexpr long kGnuTlsSignerNotCa = 1 << 7;

// NSS's codes of a certificate refused (secerr.h, sslerr.h).
constexpr long kNssUnknownIssuer = -8179;
constexpr long kNssUntrustedIssuer = -8172;
constexpr long kNssCaCertInvalid = -8156;
constexpr long kNssBadCertDomain = -12276;

// What refused a certificate, by the verification result of the server's or the proxy's
// (`info`).
ErrorKind CertificateKind(const Transfer& transfer, CURLINFO info) {
  long result = 0;
  transfer.curl.easy_getinfo(transfer.handle, info, &result);
  if (transfer.curl.gnutls && (result & (kGnuTlsSignerNotFound | kGnuTlsSignerNotCa)) != 0) {
    return ErrorKind::kCertUnknownAuthority;
  }
  if (transfer.curl.gnutls && result != kVerifyOk) return ErrorKind::kCertInvalid;
  if (transfer.curl.nss) {
    switch (result) {
      case kNssUnknownIssuer:
      case kNssUntrustedIssuer:
      case kNssCaCertInvalid:
        return ErrorKind::kCertUnknownAuthority;
      case kVerifyOk:
      case kNssBadCertDomain:
        return ErrorKind::kCertHostMismatch;
      default:
        return ErrorKind::kCertInvalid;
    }
  }
  switch (result) {
    case kUnableToGetIssuerCert:
    case kDepthZeroSelfSigned:
    case kSelfSignedInChain:
    case kUnableToGetIssuerCertLocally:
    case kUnableToVerifyLeafSignature:
      return ErrorKind::kCertUnknownAuthority;
    // The chain was good and libcurl's own host name check refused it: the result stays good,
    // or is marked unspecified.
    case kVerifyOk:
    case kUnspecified:
    case kHostnameMismatch:
    case kIPAddressMismatch:
      return ErrorKind::kCertHostMismatch;
    default:
      return ErrorKind::kCertInvalid;
  }
}

// The coding that libcurl 8.14 and later name when they refuse a transfer coding themselves,
// before the header callback sees its line: the name of what stands between the first "(" and
// the last ")" of their words.
std::string CodingNamedIn(std::string_view words) {
  const std::size_t open = words.find('(');
  if (open == std::string_view::npos) return "";
  const std::size_t close = words.rfind(')');
  return std::string(
      CodingName(words.substr(open + 1, close > open ? close - open - 1 : words.npos)));
}

Error CodingRefused(std::string_view coding) {
  return MakeError(text::Sprintf("the answer's transfer coding %.64q was not asked for", coding),
                   ErrorKind::kNetwork);
}

Error Network(std::string message) { return MakeError(std::move(message), ErrorKind::kNetwork); }
Error Connect(std::string message) { return MakeError(std::move(message), ErrorKind::kConnect); }
Error Unworded(CURLcode code) {
  return Network("the exchange failed: libcurl's code " + std::to_string(code));
}

// libcurl 8.6 and later name a limit they hold with a code of its own.
constexpr CURLcode kTooLarge = static_cast<CURLcode>(100);

Error HeadMalformed() {
  return Network("the server's answer could not be read: its header is malformed");
}
Error BodyMalformed() {
  return Network("the server's answer could not be read: its body is malformed");
}
Error LineTooLong() {
  return Network("a line of the answer's header is longer than the limit of " +
                 SizeText(kMaxHeaderLine));
}
Error HeadCut() {
  return Network("the server closed the connection before its answer's header ended");
}
Error BodyCut() { return Network("the server closed the connection before its answer ended"); }
// A handshake that outlasted its limit: the proxy's, while the proxy's own is under way.
Error HandshakeTimeout(const Exchange& exchange) {
  if (HandshakeUnderway(exchange) == &exchange.proxy_tls) {
    return Network("the TLS handshake with the proxy timed out");
  }
  return Network("TLS handshake timeout");
}
Error ProxyUnreadable() {
  return Network("the proxy's answer to the tunnel request could not be read");
}

// The failure that ended a transfer by a rule of the transport's own, if one did. A line that
// the rules refuse is the proxy's while its tunnel does not stand, and a trailer's is the body's.
std::optional<Error> StopFailure(const Exchange& exchange, const Options& options,
                                 std::chrono::milliseconds elapsed) {
  const auto read = [&](Error error) {
    if (InProxyAnswer(exchange)) return ProxyUnreadable();
    return exchange.phase == Phase::kBody ? BodyMalformed() : error;
  };
  switch (exchange.stop) {
    case Stop::kNone:
    case Stop::kWhole:
      return std::nullopt;
    case Stop::kHeaderLimit:
      return read(
          Network("the answer's header is larger than the limit of " + SizeText(kMaxHeader)));
    case Stop::kHeaderLineLimit:
      return read(LineTooLong());
    case Stop::kHeaderFieldLimit:
      return read(Network("the answer's header has more fields than the limit of " +
                          std::to_string(kMaxHeaderFields)));
    case Stop::kCoding:
      return read(CodingRefused(exchange.coding));
    case Stop::kMalformed:
      return read(HeadMalformed());
    case Stop::kBodyLimit:
      return Network("the answer's body is larger than the limit of " + SizeText(options.max_body));
    case Stop::kBudget:
      return Network("the answers' bodies together are larger than the limit of " +
                     SizeText(exchange.budget->limit()));
    case Stop::kMemory:
      return Network("out of memory for the answer");
    case Stop::kConnectLimit:
      return Connect("Connection timed out after " + std::to_string(elapsed.count()) +
                     " milliseconds");
    case Stop::kHandshake:
      return HandshakeTimeout(exchange);
  }
  return std::nullopt;
}

// A failure of the proxy's TLS handshake, or of its certificate.
Error ProxyTlsFailure(const Transfer& transfer, CURLcode code) {
  if (code == CURLE_SSL_CACERT_BADFILE) return UnreadableAuthorities();
  if (code != CURLE_PEER_FAILED_VERIFICATION) {
    return Network("the TLS handshake with the proxy failed");
  }
  std::string words = "the proxy's certificate was refused";
  switch (CertificateKind(transfer, CURLINFO_PROXY_SSL_VERIFYRESULT)) {
    case ErrorKind::kCertUnknownAuthority:
      return Network(words + " - unknown authority");
    case ErrorKind::kCertHostMismatch:
      return Network(words + " - not valid for the requested host");
    default:
      return Network(words);
  }
}

// A failure before the proxy's tunnel stands is the proxy's: it refused the tunnel, could not be
// reached, closed the connection or answered what cannot be read. A close is one failure however
// much of the answer came: libcurl from 8.19 holds a line back until the next byte shows whether
// a fold follows.
Error ProxyFailure(const Exchange& exchange, CURLcode code, const std::string& host) {
  if (exchange.proxy_status != 0) {
    return Network("the proxy refused a tunnel to " + host + " (status " +
                   std::to_string(exchange.proxy_status) + ")");
  }
  if (code == CURLE_COULDNT_CONNECT) return Connect("could not connect to the proxy");
  if (code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR) {
    return Network("the proxy closed the connection before its answer to the tunnel request ended");
  }
  return ProxyUnreadable();
}

// A SOCKS proxy's failure, by libcurl's code for it (CURLINFO_PROXY_ERROR): the host it could
// not reach or was not let reach, a way to authenticate it refused, a close, or an answer that is
// none of SOCKS's, as an HTTP proxy's is.
Error SocksFailure(long proxy_error, const std::string& host) {
  const auto unreached = [&](const char* why) {
    return Network("the SOCKS proxy could not connect to " + host + " (" + why + ")");
  };
  switch (proxy_error) {
    case CURLPX_REPLY_GENERAL_SERVER_FAILURE:
      return unreached("general failure");
    case CURLPX_REPLY_NETWORK_UNREACHABLE:
      return unreached("network unreachable");
    case CURLPX_REPLY_HOST_UNREACHABLE:
      return unreached("host unreachable");
    case CURLPX_REPLY_CONNECTION_REFUSED:
      return unreached("connection refused");
    case CURLPX_REPLY_TTL_EXPIRED:
      return unreached("TTL expired");
    case CURLPX_REPLY_NOT_ALLOWED:
      return Network("the SOCKS proxy does not allow a connection to " + host);
    case CURLPX_NO_AUTH:
      return Network("the SOCKS proxy accepts none of the ways to authenticate that were offered");
    case CURLPX_USER_REJECTED:
      return Network("the SOCKS proxy refused the user name and password");
    case CURLPX_LONG_USER:
    case CURLPX_LONG_PASSWD:
      return Network("the SOCKS proxy's user name or password is too long");
    case CURLPX_LONG_HOSTNAME:
      return Network("the host's name is too long for the SOCKS proxy");
    case CURLPX_GSSAPI:
    case CURLPX_GSSAPI_PERMSG:
    case CURLPX_GSSAPI_PROTECTION:
      return Network("the GSS-API negotiation with the SOCKS proxy failed");
    case CURLPX_CLOSED:
    case CURLPX_RECV_ADDRESS:
    case CURLPX_RECV_AUTH:
    case CURLPX_RECV_CONNECT:
    case CURLPX_RECV_REQACK:
    case CURLPX_SEND_AUTH:
    case CURLPX_SEND_CONNECT:
    case CURLPX_SEND_REQUEST:
      return Network("the SOCKS proxy closed the connection before it granted one to " + host);
    case CURLPX_BAD_VERSION:
      return Network("the proxy does not answer as a SOCKS proxy");
    case CURLPX_BAD_ADDRESS_TYPE:
    case CURLPX_UNKNOWN_MODE:
      return Network("the SOCKS proxy's answer could not be read");
    default:
      return Network("the SOCKS proxy did not grant a connection to " + host);
  }
}

// A failure on a connection that stood: in the TLS handshake, the answer's head or its body.
Error AnswerFailure(const Transfer& transfer, CURLcode code, const std::string& host) {
  const Exchange& exchange = transfer.exchange;
  if (HandshakeUnderway(exchange) == &exchange.server_tls) {
    return Network("the TLS handshake with " + host + " failed");
  }
  // libcurl refuses an answer without a status line before the header callback sees a byte.
  const bool begun =
      exchange.answered || code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY;
  // The connection ended, or broke, where libcurl read; a receive error without a system error is
  // libcurl refusing what it read.
  long os_error = 0;
  transfer.curl.easy_getinfo(transfer.handle, CURLINFO_OS_ERRNO, &os_error);
  const bool ended = code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR ||
                     code == CURLE_PARTIAL_FILE || (code == CURLE_RECV_ERROR && os_error != 0) ||
                     (code == CURLE_RECV_ERROR && !begun);
  if (!begun) {
    if (ended) return Network("the server closed the connection before it answered");
    return Unworded(code);
  }
  if (exchange.phase != Phase::kBody) {
    if (ended) return HeadCut();
    return HeadMalformed();
  }
  if (ended) return BodyCut();
  return BodyMalformed();
}

// A body that the connection's end cut short of where its head says it ends. libcurl, which
// reads no length, takes it for whole.
std::optional<Error> ShortBody(const Exchange& exchange, const Request& request) {
  if (exchange.chunks.on) return BodyCut();
  const int status = exchange.response.status;
  const std::size_t received = exchange.response.body.size();
  if (!exchange.length || *exchange.length <= received || request.method == "HEAD" ||
      status == 204 || status == 304) {
    return std::nullopt;
  }
  return Network("the answer ended " + std::to_string(*exchange.length - received) +
                 " bytes short of its length of " + std::to_string(*exchange.length));
}

// The words of a failed transfer are the transport's own, from libcurl's code and what the
// exchange saw, the same on every libcurl: they name what the request holds, never a byte of the
// answer but a refused coding's name and a refused tunnel's status.
Error Failure(const Transfer& transfer, CURLcode code, const Request& request,
              const Options& options, Clock::duration elapsed) {
  const Exchange& exchange = transfer.exchange;
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
  // A limit met once the proxy's answer has begun: from 8.19 libcurl refuses a line, one led by
  // a NUL say, only when the next byte has come, where earlier ones refused it at once.
  const bool limit = exchange.stop == Stop::kConnectLimit ||
                     (exchange.stop == Stop::kNone && code == CURLE_OPERATION_TIMEDOUT);
  if (limit && InProxyAnswer(exchange) && exchange.proxy_answered) return ProxyUnreadable();
  if (std::optional<Error> stopped = StopFailure(exchange, options, milliseconds)) {
    return *std::move(stopped);
  }
  const std::string host = text::EscapeControls(HostOf(request.url));
  if (code == CURLE_OPERATION_TIMEDOUT) {
    // libcurl says "timed out" for both limits; the clock tells which one it was.
    if (options.timeout.count() > 0 &&
        milliseconds + std::chrono::milliseconds(50) >= options.timeout) {
      return MakeError(
          "the exchange timed out after " + std::to_string(milliseconds.count()) + " milliseconds",
          ErrorKind::kTimeout);
    }
    // The connect limit: a handshake that stalled had its connection.
    if (HandshakeUnderway(exchange) != nullptr) return HandshakeTimeout(exchange);
    return Connect("Connection timed out after " + std::to_string(milliseconds.count()) +
                   " milliseconds");
  }
  // libcurl 8.14 says the host's name could not be looked up where the proxy's lookup ends at
  // once.
  if (code == CURLE_COULDNT_RESOLVE_PROXY ||
      (code == CURLE_COULDNT_RESOLVE_HOST && exchange.via == Exchange::Via::kHttpProxy)) {
    return Connect("could not resolve the proxy's host");
  }
  // libcurl checks the proxy's host name once its handshake has ended, before the server's begins.
  const bool proxy_refused = code == CURLE_PEER_FAILED_VERIFICATION && exchange.proxy_tls.start &&
                             !exchange.server_tls.start;
  if (HandshakeUnderway(exchange) == &exchange.proxy_tls || proxy_refused) {
    return ProxyTlsFailure(transfer, code);
  }
  if (InProxyAnswer(exchange)) return ProxyFailure(exchange, code, host);
  long proxy_error = 0;
  switch (code) {
    case CURLE_PROXY:
      // A SOCKS proxy's failure; that of looking up the host's name here is code 6 for 8.21.
      transfer.curl.easy_getinfo(transfer.handle, CURLINFO_PROXY_ERROR, &proxy_error);
      if (proxy_error != CURLPX_RESOLVE_HOST) return SocksFailure(proxy_error, host);
      [[fallthrough]];
    case CURLE_COULDNT_RESOLVE_HOST:
      return Connect(text::Sprintf("could not resolve host %q", HostName(request.url)));
    case CURLE_COULDNT_CONNECT:
      return Connect(exchange.via != Exchange::Via::kDirect ? "could not connect to the proxy"
                                                            : "could not connect to " + host);
    case CURLE_PEER_FAILED_VERIFICATION:
      return MakeError("the server's certificate was refused",
                       CertificateKind(transfer, CURLINFO_SSL_VERIFYRESULT));
    case CURLE_SSL_CACERT_BADFILE:
      return UnreadableAuthorities();
    case CURLE_SSL_CONNECT_ERROR:
      return Network("the TLS handshake with " + host + " failed");
    case CURLE_BAD_CONTENT_ENCODING:
      return CodingRefused(CodingNamedIn(transfer.error));
    case CURLE_OUT_OF_MEMORY:
    case kTooLarge:
      // Up to 8.5, libcurl runs out of room for a line of 100 KiB; from 8.6 on it calls that too
      // large, and so a trailer of 4 KiB.
      if (exchange.phase != Phase::kBody) return LineTooLong();
      if (code == kTooLarge) return BodyMalformed();
      return Unworded(code);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return AnswerFailure(transfer, code, host);
    default:
      return Unworded(code);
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
    if (Result<void> set = Configure(transfer, request, options_, scheme == "https"); !set) {
      return set.error();
    }

    Exchange& exchange = transfer.exchange;
    exchange.start = Clock::now();
    const CURLcode code = Perform(transfer);
    const Clock::duration elapsed = Clock::now() - exchange.start;
    // libcurl 8.21 hands over a head's last line when the connection has ended, and takes no
    // refusal of it then. A body that ended where its head says ends the transfer.
    const bool whole = exchange.stop == Stop::kWhole;
    if (!whole && (code != CURLE_OK || exchange.stop != Stop::kNone)) {
      return Failure(transfer, code, request, options_, elapsed);
    }
    // Whole only where its head ended: every libcurl takes a head cut after its status line, and
    // 8.21 one cut after any line.
    if (exchange.phase != Phase::kBody) return HeadCut();
    if (!whole) {
      if (std::optional<Error> cut = ShortBody(exchange, request)) return *std::move(cut);
    }
    if (request.budget != nullptr) request.budget->Spend(exchange.response.body.size());
    return std::move(exchange.response);
  }

 private:
  Options options_;
};

}  // namespace

std::unique_ptr<Transport> NewTransport(Options options) {
  return std::make_unique<CurlTransport>(options);
}

}  // namespace platform::http
