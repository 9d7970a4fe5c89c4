// The trace-logging transport: writes each exchange that passes through it to the trace log, the
// request before it is sent and the response once it has arrived, with secrets hidden.
#pragma once

#include <memory>

#include "platform/http/http.h"

namespace sdk::cirrane::http {

class TraceLoggingTransport final : public platform::http::Transport {
 public:
  explicit TraceLoggingTransport(std::unique_ptr<platform::http::Transport> rt)
      : rt_(std::move(rt)) {}

  // The inner transport's result, unchanged.
  platform::Result<platform::http::Response> RoundTrip(
      const platform::http::Request& request) override;

 private:
  std::unique_ptr<platform::http::Transport> rt_;
};

std::unique_ptr<platform::http::Transport> NewTraceLoggingTransport(
    std::unique_ptr<platform::http::Transport> rt);

}  // namespace sdk::cirrane::http
