// The rules of answer_reader.h, one line at a time, and the body up to the transport's limit or
// what the list's budget has left.
#include "platform/http/answer_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"
#include "platform/text/ascii.h"
#include "platform/text/split.h"

namespace platform::http {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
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

// The first coding of the head's Transfer-Encoding lines but "chunked", or "". No request of ours
// sends TE, so a server may send no other.
std::string UnaskedCoding(const Header& header) {
  for (const auto& [name, value] : header) {
    if (name != "Transfer-Encoding") continue;
    for (const std::string_view element : text::Split(value, ',')) {
      const std::string_view coding = Trim(element);
      if (!coding.empty() && !text::EqualFoldAscii(coding, "chunked")) return std::string(coding);
    }
  }
  return "";
}

// The one length that the head's Content-Length lines give, none when they give none, or false
// when a value is not a number that fits or two values differ: the body's end is then unknown.
bool ReadLength(const Header& header, std::optional<unsigned long long>& length) {
  length.reset();
  for (const auto& [name, value] : header) {
    if (name != "Content-Length") continue;
    for (const std::string_view element : text::Split(value, ',')) {
      const std::string_view digits = Trim(element);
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

bool Names(const Header& header, std::string_view field) {
  return std::any_of(header.begin(), header.end(),
                     [&](const auto& line) { return line.first == field; });
}

// The rules on the fields that frame the body or name a place, held whenever field `index` of
// the head comes or grows by a fold.
Stop CheckField(Exchange& exchange, std::size_t index) {
  const Response& response = exchange.response;
  const auto& [name, value] = response.header[index];
  const bool interim = response.status / 100 == 1;
  if (name == "Content-Length" || name == "Transfer-Encoding") {
    if (!ReadLength(response.header, exchange.length)) return Stop::kMalformed;
    if (interim) return Stop::kNone;  // frames no body
    exchange.coding = UnaskedCoding(response.header);
    if (!exchange.coding.empty()) return Stop::kCoding;
    // Which of the two frames the body, libcurl 8.14 reads otherwise than the rest.
    if (Names(response.header, "Content-Length") && Names(response.header, "Transfer-Encoding")) {
      return Stop::kMalformed;
    }
  }
  if (name == "Location" && !InProxyAnswer(exchange)) {
    const std::string place(Trim(value));
    if (place.empty()) return Stop::kNone;
    if (!exchange.location || exchange.location_field == index) {
      exchange.location = place;
      exchange.location_field = index;
    } else if (*exchange.location != place) {
      return Stop::kMalformed;
    }
  }
  return Stop::kNone;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.1 200 OK" starts a head of the proxy's answer or the server's: the version, one blank,
// three digits, and a blank before any reason.
Stop StatusLine(Exchange& exchange, std::string_view text) {
  const bool version = text.starts_with("HTTP/1.1 ") || text.starts_with("HTTP/1.0 ");
  if (!version || text.size() < 12 || !IsDigit(text[9]) || !IsDigit(text[10]) ||
      !IsDigit(text[11]) || (text.size() > 12 && text[12] != ' ')) {
    return Stop::kMalformed;
  }
  const int status = (text[9] - '0') * 100 + (text[10] - '0') * 10 + (text[11] - '0');
  const bool proxy = exchange.phase == Phase::kProxyStatusLine;
  // No request asks to switch protocols, and libcurl takes no interim answer to a tunnel request.
  if (status < 100 || status > 599 || status == 101 || (proxy && status < 200)) {
    return Stop::kMalformed;
  }
  Response& response = exchange.response;
  response = Response{};
  response.status = status;
  response.reason = std::string(Trim(text.substr(std::min<std::size_t>(13, text.size()))));
  exchange.length.reset();
  exchange.location_field.reset();
  exchange.phase = proxy ? Phase::kProxyHead : Phase::kHead;
  return Stop::kNone;
}

// The empty line that ends a head. The proxy's tunnel stands after a 2xx; after another answer,
// libcurl gives up or asks again. After an interim answer another head comes.
Stop EndOfHead(Exchange& exchange) {
  const int status = exchange.response.status;
  if (exchange.phase == Phase::kProxyHead) {
    exchange.proxy_status = status;
    exchange.phase = status / 100 == 2 ? Phase::kStatusLine : Phase::kProxyStatusLine;
    return Stop::kNone;
  }
  exchange.phase = status / 100 == 1 ? Phase::kStatusLine : Phase::kBody;
  return Stop::kNone;
}

// A field line of a head, a fold of the field above it, or the head's end.
Stop HeadLine(Exchange& exchange, std::string_view text) {
  if (text.empty()) return EndOfHead(exchange);
  Header& header = exchange.response.header;
  if (text.starts_with(' ') || text.starts_with('\t')) {
    if (header.empty()) return Stop::kMalformed;
    auto& [name, value] = header.back();
    const std::string_view more = Trim(text);
    if (!more.empty()) {
      if (!value.empty()) value += ' ';
      value += more;
    }
    if (name.size() + 2 + value.size() > kMaxHeaderLine) return Stop::kHeaderLineLimit;
    return CheckField(exchange, header.size() - 1);
  }
  if (text.starts_with("HTTP/")) return Stop::kMalformed;  // a status line only starts a head
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return Stop::kMalformed;
  if (++exchange.fields > kMaxHeaderFields) return Stop::kHeaderFieldLimit;
  if (colon == 0) return Stop::kNone;  // a value without a name: no field of anyone's
  header.emplace_back(CanonicalHeaderKey(text.substr(0, colon)),
                      std::string(Trim(text.substr(colon + 1))));
  return CheckField(exchange, header.size() - 1);
}

// A line after a chunked body: a field of its own, never the head's.
Stop Trailer(Exchange& exchange, std::string_view text) {
  if (text.empty()) return Stop::kNone;
  if (text.starts_with(' ') || text.starts_with('\t') || text.starts_with("HTTP/") ||
      text.find(':') == std::string_view::npos) {
    return Stop::kMalformed;
  }
  if (++exchange.fields > kMaxHeaderFields) return Stop::kHeaderFieldLimit;
  return Stop::kNone;
}

Stop ReadLine(Exchange& exchange, std::string_view line) {
  exchange.header_bytes += line.size();
  if (exchange.header_bytes > kMaxHeader) return Stop::kHeaderLimit;
  if (line.size() > kMaxHeaderLine) return Stop::kHeaderLineLimit;
  // Every libcurl hands over whole lines: one without its line feed could only be one that the
  // connection's end cut short, and it ends no head.
  if (!line.ends_with('\n')) return Stop::kNone;
  std::string_view text = line.substr(0, line.size() - 1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (text.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos) {
    return Stop::kMalformed;
  }
  if (InProxyAnswer(exchange)) {
    exchange.proxy_answered = true;
  } else {
    exchange.answered = true;
  }
  switch (exchange.phase) {
    case Phase::kProxyStatusLine:
    case Phase::kStatusLine:
      return StatusLine(exchange, text);
    case Phase::kProxyHead:
    case Phase::kHead:
      return HeadLine(exchange, text);
    case Phase::kBody:
      return Trailer(exchange, text);
  }
  return Stop::kNone;
}

std::size_t StopWith(Exchange& exchange, Stop stop) {
  exchange.stop = stop;
  return 0;
}

}  // namespace

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  return Guarded(exchange, [&] {
    const Stop stop = ReadLine(exchange, line);
    return stop == Stop::kNone ? line.size() : StopWith(exchange, stop);
  });
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  std::string& body = exchange.response.body;
  const std::size_t n = size * count;
  const Stop over = exchange.budget != nullptr ? Stop::kBudget : Stop::kBodyLimit;
  return Guarded(exchange, [&]() -> std::size_t {
    // Every libcurl hands over the empty line that ends a head before its body: a body before
    // it is libcurl reading the answer otherwise than these rules.
    if (exchange.phase != Phase::kBody) return StopWith(exchange, Stop::kMalformed);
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
