#include "platform/http/http.h"

namespace platform::http {
namespace {

// Placeholder until the libcurl transport lands: every exchange fails, nothing is sent.
class UnavailableTransport final : public Transport {
 public:
  Result<Response> RoundTrip(const Request&) override {
    return MakeError("HTTP is not available in this build", ErrorKind::kNetwork);
  }
};

}  // namespace

std::unique_ptr<Transport> NewTransport(Options) {
  return std::make_unique<UnavailableTransport>();
}

}  // namespace platform::http
