// What an answer may hold: its header lines up to kMaxHeader, its body up to the transport's
// limit or what the list's budget has left.
#include "platform/http/answer_limits.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"
#include "platform/text/ascii.h"
#include "platform/text/split.h"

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

// The first coding of the head's Transfer-Encoding lines but "chunked", or "". No request of ours
// sends TE, so a server may send no other; and libcurl before 8.1 unpacks gzip, deflate, br or
// zstd unasked, which makes a few kilobytes hundreds of megabytes.
std::string UnaskedCoding(const Header& header) {
  for (const auto& [name, value] : header) {
    if (name != "Transfer-Encoding") continue;
    for (const std::string_view element : text::Split(value, ',')) {
      std::string coding = Trim(element);
      if (!coding.empty() && !text::EqualFoldAscii(coding, "chunked")) return coding;
    }
  }
  return "";
}

}  // namespace

// Each call is one header line with its CR LF; a new status line (after an interim 1xx answer)
// starts the header afresh, so that no line of an interim answer counts as the final one's. The
// empty line that ends a head comes before any byte of the body.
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
      // No header of this answer above it: a fold right after the final status line, which
      // libcurl passes on when an interim answer's header came before it (and refuses
      // otherwise). Nothing of this answer's can be continued, so the line is dropped.
      if (response.header.empty()) return line.size();
      std::string& value = response.header.back().second;
      const std::string more = Trim(line);
      if (!more.empty()) value += value.empty() ? more : " " + more;
      return line.size();
    }
    // The end of a head. libcurl unpacks what a final answer's codings name; an interim answer's
    // name nothing it reads.
    if ((line == "\r\n" || line == "\n") && response.status / 100 != 1) {
      exchange.coding = UnaskedCoding(response.header);
      if (!exchange.coding.empty()) return StopWith(exchange, Stop::kCoding);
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
