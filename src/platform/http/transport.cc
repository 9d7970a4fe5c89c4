// The real transport: one round trip as one libcurl transfer (curl_handle.h), and the kind and
// words of every failure, whether libcurl or one of the transport's own limits ended it.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "platform/http/answer_limits.h"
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

ErrorKind CertificateKind(const Transfer& transfer) {
  long result = 0;
  transfer.curl.easy_getinfo(transfer.handle, CURLINFO_SSL_VERIFYRESULT, &result);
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
// before the header callback sees its line: what stands between the first "(" and the last ")"
// of their words.
std::string CodingNamedIn(std::string_view words) {
  const std::size_t open = words.find('(');
  if (open == std::string_view::npos) return "";
  const std::size_t close = words.rfind(')');
  return std::string(words.substr(open + 1, close > open ? close - open - 1 : words.npos));
}

Error CodingRefused(std::string_view coding) {
  return MakeError(text::Sprintf("the answer's transfer coding %.64q was not asked for", coding),
                   ErrorKind::kNetwork);
}

Error StopFailure(const Exchange& exchange, const Options& options,
                  std::chrono::milliseconds elapsed) {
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
                           SizeText(exchange.budget->limit()),
                       ErrorKind::kNetwork);
    case Stop::kMemory:
      return MakeError("out of memory for the answer", ErrorKind::kNetwork);
    case Stop::kConnectLimit:
      return MakeError(
          "Connection timed out after " + std::to_string(elapsed.count()) + " milliseconds",
          ErrorKind::kConnect);
    case Stop::kHandshake:
      return MakeError("TLS handshake timeout", ErrorKind::kNetwork);
    case Stop::kCoding:
      return CodingRefused(exchange.coding);
    case Stop::kMalformed:
      return MakeError("the server's answer could not be read: its header is malformed",
                       ErrorKind::kNetwork);
  }
  return MakeError("", ErrorKind::kNetwork);
}

Error Network(std::string message) { return MakeError(std::move(message), ErrorKind::kNetwork); }
Error Unworded(CURLcode code) {
  return Network("the exchange failed: libcurl's code " + std::to_string(code));
}
Error Connect(std::string message) { return MakeError(std::move(message), ErrorKind::kConnect); }

// A failure on a connection that stood: in the TLS handshake, the answer's head or its body.
Error AnswerFailure(const Transfer& transfer, CURLcode code, const std::string& host) {
  const Exchange& exchange = transfer.exchange;
  curl_off_t tls_done_us = 0;
  transfer.curl.easy_getinfo(transfer.handle, CURLINFO_APPCONNECT_TIME_T, &tls_done_us);
  if (exchange.handshake_start && tls_done_us == 0 && exchange.header_bytes == 0) {
    return Network("the TLS handshake with " + host + " failed");
  }
  // libcurl refuses an answer without a status line before the header callback sees a byte.
  const bool begun = exchange.header_bytes > 0 || code == CURLE_UNSUPPORTED_PROTOCOL ||
                     code == CURLE_WEIRD_SERVER_REPLY;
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
    if (ended) return Network("the server closed the connection before its answer's header ended");
    return Network("the server's answer could not be read: its header is malformed");
  }
  const std::size_t received = exchange.response.body.size();
  if (code == CURLE_PARTIAL_FILE && exchange.length && *exchange.length > received) {
    return Network("the answer ended " + std::to_string(*exchange.length - received) +
                   " bytes short of its length of " + std::to_string(*exchange.length));
  }
  if (ended) return Network("the server closed the connection before its answer ended");
  return Network("the server's answer could not be read: its body is malformed");
}

// The words of a failed transfer are the transport's own, from libcurl's code and what the
// exchange saw, the same on every libcurl: they name what the request holds, never a byte of the
// answer but a refused coding's name.
Error Failure(const Transfer& transfer, CURLcode code, const Request& request,
              const Options& options, Clock::duration elapsed) {
  const Exchange& exchange = transfer.exchange;
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
  if (exchange.stop != Stop::kNone) return StopFailure(exchange, options, milliseconds);
  const std::string host = text::EscapeControls(HostOf(request.url));
  long tunnel = 0;
  transfer.curl.easy_getinfo(transfer.handle, CURLINFO_HTTP_CONNECTCODE, &tunnel);
  if (tunnel >= 300) {
    return Connect("the proxy refused a tunnel to " + host + " (status " + std::to_string(tunnel) +
                   ")");
  }
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return Connect(text::Sprintf("could not resolve host %q", HostName(request.url)));
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Connect("could not resolve the proxy's host");
    case CURLE_COULDNT_CONNECT:
      if (exchange.via == Exchange::Via::kDirect) return Connect("could not connect to " + host);
      if (exchange.via == Exchange::Via::kProxy) return Connect("could not connect to the proxy");
      return Connect("could not connect to " + host + " or to the proxy");
    case CURLE_OPERATION_TIMEDOUT:
      // libcurl says "timed out" for both limits; the clock tells which one it was.
      if (options.timeout.count() > 0 &&
          milliseconds + std::chrono::milliseconds(50) >= options.timeout) {
        return MakeError("the exchange timed out after " + std::to_string(milliseconds.count()) +
                             " milliseconds",
                         ErrorKind::kTimeout);
      }
      // The connect limit: a handshake that stalled had its connection.
      if (exchange.handshake_start) return Network("TLS handshake timeout");
      return Connect("Connection timed out after " + std::to_string(milliseconds.count()) +
                     " milliseconds");
    case CURLE_PEER_FAILED_VERIFICATION:
      return MakeError("the server's certificate was refused", CertificateKind(transfer));
    case CURLE_SSL_CACERT_BADFILE:
      return UnreadableAuthorities();
    case CURLE_SSL_CONNECT_ERROR:
      return Network("the TLS handshake with " + host + " failed");
    case CURLE_BAD_CONTENT_ENCODING:
      return CodingRefused(CodingNamedIn(transfer.error));
    case CURLE_OUT_OF_MEMORY:
      return Network("out of memory for the exchange");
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
    if (code != CURLE_OK) return Failure(transfer, code, request, options_, elapsed);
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
