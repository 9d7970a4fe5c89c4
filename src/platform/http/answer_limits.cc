// What an answer may hold: its header lines up to kMaxHeader, its body up to the transport's
// limit or what the list's budget has left.
#include "platform/http/answer_limits.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"

namespace platform::http {
namespace {

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last + 1 - first));
}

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

// The most an announced length reserves before the body arrives: a server's word alone takes no
// more memory than this; a longer body grows as its bytes come.
constexpr std::size_t kMaxReserve = std::size_t{64} << 20;

std::size_t StopWith(Exchange& exchange, Stop stop) {
  exchange.stop = stop;
  return 0;
}

}  // namespace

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
    // A line that starts with blanks or a tab continues the header above it (the obsolete line
    // folding): read on its own, it would pass for a header whose name starts with a blank, or
    // be lost. The fold and the blanks around it become one blank of that header's value.
    if (line.starts_with(' ') || line.starts_with('\t')) {
      if (response.header.empty()) return line.size();  // libcurl refuses such an answer
      std::string& value = response.header.back().second;
      const std::string more = Trim(line);
      if (!more.empty()) value += value.empty() ? more : " " + more;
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
  const Stop over = exchange.budget != nullptr ? Stop::kBudget : Stop::kBodyLimit;
  return Guarded(exchange, [&]() -> std::size_t {
    if (body.empty()) {
      // A body announced past the limit is refused before any of it is kept; one within it
      // gets its one allocation, up to kMaxReserve.
      const std::string_view length = HeaderValue(exchange.response.header, "Content-Length");
      const long long announced = std::atoll(std::string(length).c_str());
      if (announced > 0 && static_cast<unsigned long long>(announced) > exchange.body_limit) {
        return StopWith(exchange, over);
      }
      if (announced > 0) {
        body.reserve(std::min(static_cast<std::size_t>(announced), kMaxReserve));
      }
    }
    if (n > exchange.body_limit - body.size()) return StopWith(exchange, over);
    body.append(data, n);
    return n;
  });
}

}  // namespace platform::http
