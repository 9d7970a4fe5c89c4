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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character of a field's name (RFC 9110's tchar).
bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// The Content-Length field's numbers, each of which must be the one length of the head: a value
// that is not a number that fits, an empty element or two numbers that differ leave the body's
// end unknown.
bool ReadLength(std::string_view value, std::optional<unsigned long long>& length) {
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
  return true;
}

// The rules on the fields that frame the body or name a place, held once for each field line,
// as joined. No request of ours sends TE, so a server may send no coding but chunked.
Stop CheckField(Exchange& exchange, const std::string& name, const std::string& value) {
  const bool interim = exchange.response.status / 100 == 1;
  if (name == "Content-Length" && !ReadLength(value, exchange.length)) return Stop::kMalformed;
  if (name == "Transfer-Encoding" && !interim) {  // an interim answer frames no body
    exchange.coded = true;
    for (const std::string_view element : text::Split(value, ',')) {
      const std::string_view coding = Trim(element);
      if (coding.empty()) continue;
      if (!text::EqualFoldAscii(coding, "chunked")) {
        exchange.coding = std::string(CodingName(coding));
        return Stop::kCoding;
      }
      exchange.chunked = true;
    }
  }
  // Which of the two frames the body, libcurl 8.14 reads otherwise than the rest.
  if (!interim && exchange.coded && exchange.length) return Stop::kMalformed;
  if (name == "Location" && !InProxyAnswer(exchange) && !value.empty()) {
    if (!exchange.location) {
      exchange.location = value;
    } else if (*exchange.location != value) {
      return Stop::kMalformed;
    }
  }
  return Stop::kNone;
}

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
  exchange.coded = exchange.chunked = exchange.libcurl_chunked = false;
  exchange.phase = proxy ? Phase::kProxyHead : Phase::kHead;
  return Stop::kNone;
}

// The empty line that ends a head. The proxy's tunnel stands after a 2xx; after another answer,
// libcurl gives up or asks again. After an interim answer another head comes. libcurl reads a
// body to the connection's end unless it is chunked: one of no length ends here.
Stop EndOfHead(Exchange& exchange) {
  const int status = exchange.response.status;
  if (exchange.phase == Phase::kProxyHead) {
    exchange.proxy_status = status;
    exchange.phase = status / 100 == 2 ? Phase::kStatusLine : Phase::kProxyStatusLine;
    return Stop::kNone;
  }
  if (status / 100 == 1) {
    exchange.phase = Phase::kStatusLine;
    return Stop::kNone;
  }
  exchange.phase = Phase::kBody;
  exchange.chunks.on = exchange.chunked && !exchange.libcurl_chunked;
  return exchange.length == 0ULL ? Stop::kWhole : Stop::kNone;
}

// Whether libcurl frames the body as chunked by this line as it sees it: up to 8.14, a field's
// first line alone.
void NoteFraming(Exchange& exchange, std::string_view text) {
  constexpr std::string_view kName = "Transfer-Encoding:";
  if (!text::EqualFoldAscii(text.substr(0, kName.size()), kName)) return;
  for (const std::string_view element : text::Split(text.substr(kName.size()), ',')) {
    if (text::EqualFoldAscii(Trim(element), "chunked")) exchange.libcurl_chunked = true;
  }
}

// A field line of a head, its folds joined.
Stop FieldLine(Exchange& exchange, std::string_view text) {
  if (text.starts_with("HTTP/")) return Stop::kMalformed;  // a status line only starts a head
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || !IsToken(text.substr(0, colon))) return Stop::kMalformed;
  if (++exchange.fields > kMaxHeaderFields) return Stop::kHeaderFieldLimit;
  Header& header = exchange.response.header;
  header.emplace_back(CanonicalHeaderKey(text.substr(0, colon)),
                      std::string(Trim(text.substr(colon + 1))));
  return CheckField(exchange, header.back().first, header.back().second);
}

// The held line, now that no fold follows it.
Stop Release(Exchange& exchange) {
  HeldLine& held = exchange.held;
  const HeldLine::Kind kind = held.kind;
  held.kind = HeldLine::Kind::kNone;
  if (kind == HeldLine::Kind::kNone) return Stop::kNone;
  const Stop stop = kind == HeldLine::Kind::kField ? FieldLine(exchange, held.text)
                                                   : StatusLine(exchange, held.text);
  held.text.clear();
  return stop;
}

void Hold(Exchange& exchange, HeldLine::Kind kind, std::string_view text, std::size_t end) {
  exchange.held.kind = kind;
  exchange.held.text.assign(text);
  exchange.held.end = end;
}

// A fold of the held line, joined to it as libcurl 8.21 joins it: the blanks around the line
// break become one blank. The line is measured as joined, its line end included, and so is the
// heads' size.
Stop Fold(Exchange& exchange, std::string_view text, std::size_t end) {
  HeldLine& held = exchange.held;
  const std::size_t before = held.text.size() + held.end;
  const std::size_t kept = held.text.find_last_not_of(kBlanks);
  held.text.resize(kept == std::string::npos ? 0 : kept + 1);
  held.text += ' ';
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first != std::string_view::npos) held.text += text.substr(first);
  held.end = end;
  const std::size_t after = held.text.size() + held.end;
  exchange.header_bytes = exchange.header_bytes - before + after;
  if (exchange.header_bytes > kMaxHeader) return Stop::kHeaderLimit;
  if (after > kMaxHeaderLine) return Stop::kHeaderLineLimit;
  return Stop::kNone;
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
  if (line.size() > kMaxHeaderLine) return Stop::kHeaderLineLimit;
  // Every libcurl hands over whole lines: one without its line feed could only be one that the
  // connection's end cut short, and it ends no head.
  if (!line.ends_with('\n')) return Stop::kNone;
  std::string_view text = line.substr(0, line.size() - 1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::size_t end = line.size() - text.size();
  const bool fold = text.starts_with(' ') || text.starts_with('\t');
  const auto unreadable = [&] {
    return text.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos;
  };
  if (InProxyAnswer(exchange)) {
    exchange.proxy_answered = true;
  } else {
    exchange.answered = true;
  }
  if (fold && exchange.held.kind != HeldLine::Kind::kNone) {
    if (unreadable()) return Stop::kMalformed;
    return Fold(exchange, text, end);
  }
  exchange.header_bytes += line.size();
  if (exchange.header_bytes > kMaxHeader) return Stop::kHeaderLimit;
  // The line above is whole: its rules hold before this line's.
  if (const Stop stop = Release(exchange); stop != Stop::kNone) return stop;
  if (unreadable()) return Stop::kMalformed;
  switch (exchange.phase) {
    case Phase::kProxyStatusLine:
      Hold(exchange, HeldLine::Kind::kProxyStatus, text, end);
      return Stop::kNone;
    case Phase::kStatusLine:
      return StatusLine(exchange, text);
    case Phase::kProxyHead:
    case Phase::kHead:
      if (text.empty()) return EndOfHead(exchange);
      if (fold) return Stop::kMalformed;  // right after a status line: nothing to continue
      if (exchange.phase == Phase::kHead) NoteFraming(exchange, text);
      Hold(exchange, HeldLine::Kind::kField, text, end);
      return Stop::kNone;
    case Phase::kBody:
      return Trailer(exchange, text);
  }
  return Stop::kNone;
}

std::size_t StopWith(Exchange& exchange, Stop stop) {
  exchange.stop = stop;
  return 0;
}

// Bytes of the body, kept up to the transport's limit or what the list's budget has left.
Stop Keep(Exchange& exchange, std::string_view bytes) {
  std::string& body = exchange.response.body;
  const Stop over = exchange.budget != nullptr ? Stop::kBudget : Stop::kBodyLimit;
  if (body.empty() && exchange.length) {
    // A body announced past the limit is refused before any of it is kept; one within it gets
    // its one allocation, up to kMaxReserve.
    const unsigned long long announced = *exchange.length;
    if (announced > exchange.body_limit) return over;
    body.reserve(std::min(static_cast<std::size_t>(announced), kMaxReserve));
  }
  if (bytes.size() > exchange.body_limit - body.size()) return over;
  body.append(bytes);
  return Stop::kNone;
}

// The most a chunk's size line or a trailer of a body read here may hold, as libcurl holds it.
constexpr std::size_t kMaxChunkLine = 4096;

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A chunk's size: hexadecimal digits, then perhaps an extension after ";", which names nothing
// that a request of ours asks for.
std::optional<unsigned long long> ChunkSize(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && IsHexDigit(text[digits])) ++digits;
  unsigned long long size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + digits, size, 16);
  const std::string_view rest = Trim(text.substr(digits));
  if (digits == 0 || error != std::errc() || (!rest.empty() && rest[0] != ';')) {
    return std::nullopt;
  }
  return size;
}

// A whole line of a chunked body read here: a chunk's size, the line end after its data, or a
// trailer, held to the rules of any; the empty line after the trailers ends the body.
Stop ChunkLine(Exchange& exchange) {
  OwnChunks& chunks = exchange.chunks;
  std::string_view text = std::string_view(chunks.line).substr(0, chunks.line.size() - 1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (chunks.part == OwnChunks::Part::kTrailers) {
    return text.empty() ? Stop::kWhole : ReadLine(exchange, chunks.line);
  }
  if (text.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos) {
    return Stop::kMalformed;
  }
  if (chunks.part == OwnChunks::Part::kDataEnd) {
    chunks.part = OwnChunks::Part::kSize;
    return text.empty() ? Stop::kNone : Stop::kMalformed;
  }
  const std::optional<unsigned long long> size = ChunkSize(text);
  if (!size) return Stop::kMalformed;
  chunks.left = *size;
  chunks.part = *size == 0 ? OwnChunks::Part::kTrailers : OwnChunks::Part::kData;
  return Stop::kNone;
}

// Bytes of a chunked body that libcurl hands over as they came.
Stop Unchunk(Exchange& exchange, std::string_view bytes) {
  OwnChunks& chunks = exchange.chunks;
  while (!bytes.empty()) {
    if (chunks.part == OwnChunks::Part::kData) {
      const std::string_view data = bytes.substr(0, chunks.left);
      if (const Stop stop = Keep(exchange, data); stop != Stop::kNone) return stop;
      chunks.left -= data.size();
      bytes.remove_prefix(data.size());
      if (chunks.left == 0) chunks.part = OwnChunks::Part::kDataEnd;
      continue;
    }
    const std::size_t feed = bytes.find('\n');
    const std::string_view piece =
        bytes.substr(0, feed == std::string_view::npos ? bytes.size() : feed + 1);
    if (chunks.line.size() + piece.size() > kMaxChunkLine) return Stop::kMalformed;
    chunks.line += piece;
    bytes.remove_prefix(piece.size());
    if (feed == std::string_view::npos) break;
    if (const Stop stop = ChunkLine(exchange); stop != Stop::kNone) return stop;
    chunks.line.clear();
  }
  return Stop::kNone;
}

}  // namespace

std::string_view CodingName(std::string_view element) {
  return element.substr(0, element.find_first_of(kBlanks));
}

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
  std::string_view bytes(data, size * count);
  return Guarded(exchange, [&]() -> std::size_t {
    // Every libcurl hands over the empty line that ends a head before its body: a body before
    // it is libcurl reading the answer otherwise than these rules.
    if (exchange.phase != Phase::kBody) return StopWith(exchange, Stop::kMalformed);
    if (exchange.chunks.on) {
      const Stop stop = Unchunk(exchange, bytes);
      return stop == Stop::kNone ? bytes.size() : StopWith(exchange, stop);
    }
    // What comes past the length is none of the answer.
    const std::size_t n = bytes.size();
    if (exchange.length) bytes = bytes.substr(0, *exchange.length - exchange.response.body.size());
    if (const Stop stop = Keep(exchange, bytes); stop != Stop::kNone)
      return StopWith(exchange, stop);
    if (exchange.length == exchange.response.body.size()) return StopWith(exchange, Stop::kWhole);
    return n;
  });
}

}  // namespace platform::http
