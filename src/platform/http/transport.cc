// The real transport: one round trip as one libcurl transfer (curl_handle.h), and the kind and
// words of every failure, whether libcurl or one of the transport's own limits ended it.
#include <chrono>
#include <string>
#include <utility>

#include "platform/http/answer_limits.h"
#include "platform/http/curl_handle.h"
#include "platform/http/http.h"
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
                           SizeText(exchange.budget->limit()),
                       ErrorKind::kNetwork);
    case Stop::kMemory:
      return MakeError("out of memory for the answer", ErrorKind::kNetwork);
    case Stop::kConnectLimit:
      return MakeError(
          "Connection timed out after " + std::to_string(milliseconds.count()) + " milliseconds",
          ErrorKind::kConnect);
    case Stop::kHandshake:
      return MakeError("TLS handshake timeout", ErrorKind::kNetwork);
    case Stop::kCoding:
      return MakeError(
          text::Sprintf("the answer's transfer coding %.64q was not asked for", exchange.coding),
          ErrorKind::kNetwork);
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
    case CURLE_BAD_FUNCTION_ARGUMENT:
      // Once the answer has begun, this is libcurl refusing a line of its head (a folded line
      // with no header above it), not a fault of the request.
      if (exchange.header_bytes == 0) return MakeError(std::move(message), ErrorKind::kNetwork);
      return MakeError("the server's answer could not be read: its header is malformed",
                       ErrorKind::kNetwork);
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
    if (Result<void> set = Configure(transfer, request, options_, scheme == "https"); !set) {
      return set.error();
    }

    Exchange& exchange = transfer.exchange;
    exchange.start = Clock::now();
    const CURLcode code = Perform(transfer);
    const Clock::duration elapsed = Clock::now() - exchange.start;
    if (code != CURLE_OK) return Failure(transfer, code, options_, elapsed);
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
