// The trace-logging transport: writes each exchange that passes through it to the trace log, the
// request before it is sent and the response once it has arrived, with secrets hidden.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/http.h"

namespace sdk::cirrane::http {

using Clock = std::function<std::chrono::system_clock::time_point()>;

class TraceLoggingTransport final : public platform::http::Transport {
 public:
  // `clock` gives the time stamps and the elapsed time; tests put a scripted one here.
  explicit TraceLoggingTransport(std::unique_ptr<platform::http::Transport> rt,
                                 Clock clock = std::chrono::system_clock::now)
      : rt_(std::move(rt)), clock_(std::move(clock)) {}

  // The inner transport's result, unchanged. A failed exchange leaves the request dump alone.
  platform::Result<platform::http::Response> RoundTrip(
      const platform::http::Request& request) override;

 private:
  std::unique_ptr<platform::http::Transport> rt_;
  Clock clock_;
};

std::unique_ptr<platform::http::Transport> NewTraceLoggingTransport(
    std::unique_ptr<platform::http::Transport> rt);

// The request's head as HTTP/1.1 carries it, CR LF line ends: the request line with path and
// query, "Host:", the header lines and the empty line after them.
std::string RequestHead(const platform::http::Request& request);
// RFC 3339 at whole seconds in local time, "Z" for a zero offset: 2019-03-07T14:05:09+01:00.
std::string FormatTime(std::chrono::system_clock::time_point time);

}  // namespace sdk::cirrane::http
