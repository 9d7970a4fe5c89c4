// What an answer may hold: its header lines up to kMaxHeader, its body up to the transport's
// limit or what the list's budget has left.
#include "platform/http/answer_limits.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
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
// sends TE, so a server may send no other.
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

// The one length that the head's Content-Length lines give, none when they give none, or false
// when a value is not a number that fits or two values differ: the body's end is then unknown.
bool ReadLength(const Header& header, std::optional<unsigned long long>& length) {
  for (const auto& [name, value] : header) {
    if (name != "Content-Length") continue;
    for (const std::string_view element : text::Split(value, ',')) {
      const std::string digits = Trim(element);
      unsigned long long n = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      const bool number = !digits.empty() && error == std::errc() &&
                          end == digits.data() + digits.size() &&
                          n <= static_cast<unsigned long long>(INT64_MAX);
      if (!number || (length && *length != n)) return false;
      length = n;
    }
  }
  return true;
}

// The end of the final head, where libcurl ends it, or the first byte of a body where libcurl
// saw no end: what follows is the body, and later header lines are trailers.
std::size_t EndHead(Exchange& exchange, std::size_t taken) {
  exchange.phase = Phase::kBody;
  exchange.coding = UnaskedCoding(exchange.response.header);
  if (!exchange.coding.empty()) return StopWith(exchange, Stop::kCoding);
  if (!ReadLength(exchange.response.header, exchange.length)) {
    return StopWith(exchange, Stop::kMalformed);
  }
  return taken;
}

}  // namespace

// Each call is one header line with its line end. A head starts with its status line, so that
// an interim 1xx answer's lines are none of the final one's, and ends as libcurl ends it, at a
// line whose first byte is CR or LF, before any byte of the body. A line that starts with
// "HTTP/" inside a head is a header line, as libcurl reads it.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  exchange.header_bytes += line.size();
  if (exchange.header_bytes > kMaxHeader) return StopWith(exchange, Stop::kHeaderLimit);
  return Guarded(exchange, [&] {
    Response& response = exchange.response;
    if (exchange.phase == Phase::kBody) return line.size();  // a trailer: none of the head's
    // A NUL byte in a head is no text: libcurl since 7.83 refuses it.
    if (line.find('\0') != std::string_view::npos) return StopWith(exchange, Stop::kMalformed);
    if (exchange.phase == Phase::kStatusLine) {
      response = Response{};
      exchange.phase = Phase::kHead;
      const std::size_t code = line.find(' ');
      if (line.starts_with("HTTP/") && code != std::string_view::npos) {
        const std::string_view rest = line.substr(code + 1);
        response.status = std::atoi(std::string(rest.substr(0, 3)).c_str());
        response.reason = rest.size() > 4 ? Trim(rest.substr(4)) : "";
      }
      return line.size();
    }
    if (line.starts_with('\r') || line.starts_with('\n')) {
      // An interim answer's head names nothing that libcurl applies to the final one.
      if (response.status / 100 != 1) return EndHead(exchange, line.size());
      exchange.phase = Phase::kStatusLine;
      return line.size();
    }
    // A line that starts with blanks or a tab continues the header above it (the obsolete line
    // folding): read on its own, it would pass for a header whose name starts with a blank, or
    // be lost. The fold and the blanks around it become one blank of that header's value. Right
    // after the status line it continues nothing: libcurl 7.88 refuses that head, and the others
    // read it in ways of their own.
    if (line.starts_with(' ') || line.starts_with('\t')) {
      if (response.header.empty()) return StopWith(exchange, Stop::kMalformed);
      std::string& value = response.header.back().second;
      const std::string more = Trim(line);
      if (!more.empty()) value += value.empty() ? more : " " + more;
      return line.size();
    }
    // A line without a colon is no header: libcurl since 7.83 refuses it.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return StopWith(exchange, Stop::kMalformed);
    if (colon > 0) {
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
    if (exchange.phase != Phase::kBody && EndHead(exchange, n) != n) return std::size_t{0};
    if (body.empty() && exchange.length) {
      // A body announced past the limit is refused before any of it is kept; one within it
      // gets its one allocation, up to kMaxReserve.
      const unsigned long long announced = *exchange.length;
      if (announced > exchange.body_limit) return StopWith(exchange, over);
      body.reserve(std::min(static_cast<std::size_t>(announced), kMaxReserve));
    }
    if (n > exchange.body_limit - body.size()) return StopWith(exchange, over);
    body.append(data, n);
    return n;
  });
}

}  // namespace platform::http
