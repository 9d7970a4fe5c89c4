#include "sdk/cirrane/http/trace_logging_transport.h"

namespace sdk::cirrane::http {

// Placeholder until the dumps are written: passes the exchange through.
platform::Result<platform::http::Response> TraceLoggingTransport::RoundTrip(
    const platform::http::Request& request) {
  return rt_->RoundTrip(request);
}

std::unique_ptr<platform::http::Transport> NewTraceLoggingTransport(
    std::unique_ptr<platform::http::Transport> rt) {
  return std::make_unique<TraceLoggingTransport>(std::move(rt));
}

}  // namespace sdk::cirrane::http
