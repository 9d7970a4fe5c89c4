// How an answer is read while libcurl hands it over: the header and body callbacks, which hold
// every line of a head to one set of rules and every answer to its limits, whichever libcurl runs
// them, and stop the transfer at the first fault.
//
// A head is a status line, "HTTP/1.0" or "HTTP/1.1", one blank, three digits from 100 to 599 and,
// after a blank, a reason, then field lines up to an empty line. Every libcurl from 7.76 refuses
// some lines that others take; the rules below refuse at least all of those, at the line where
// the strictest libcurl would, so that an answer any of them refuses is refused on every one, in
// the transport's words, and an answer taken is one that every one of them takes:
// - no line holds a NUL byte, or a CR anywhere but right before its line feed;
// - a line that starts with a blank or a tab continues the line above it: the blanks at the end
//   of that line and at the start of this one become one blank, as libcurl 8.21 joins them before
//   anyone sees them, and every rule below holds for the line as joined. Every other libcurl hands
//   the lines over apart, so a field line is held until the next line shows that no fold follows.
//   The proxy's status line is joined so too, as 8.21 does it; the server's is never joined, and
//   a fold right after it continues nothing;
// - a field line has a name of token characters, then a colon, and no line but a head's first
//   starts with "HTTP/";
// - Content-Length gives one number however often it is given; Transfer-Encoding names no coding
//   but chunked, and never comes with Content-Length; Location names one place;
// - no request asks to switch protocols (101), an interim answer (1xx) names nothing of the final
//   one, and none answers a tunnel request;
// - the lines after a chunked body, its trailers, are held to the rules of a field line and are
//   none of the head's.
// Through a proxy, the proxy's answer to the tunnel request comes first, read by the same rules.
// The body ends where the head says, by the plug-in's reading of it: libcurl reads no
// Content-Length, and a chunked body whose coding libcurl did not see is unpacked here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::http {

// What the heads of one exchange may hold together, interim heads, the proxy's and trailers
// included: below what any libcurl takes (300 KiB of lines and 5,000 fields from 8.5 and 8.14 on),
// so that the transport refuses first. One line may hold no more than kMaxHeaderLine, measured
// as libcurl 8.21 hands it over, its folds joined and its line end counted: libcurl refuses a
// line of 100 KiB before anyone sees it. The heads' size is measured so too.
inline constexpr std::size_t kMaxHeader = std::size_t{256} << 10;
inline constexpr std::size_t kMaxHeaderLine = std::size_t{64} << 10;
inline constexpr std::size_t kMaxHeaderFields = 1000;

// A line of a head held until the next line shows whether a fold continues it: a field line, or
// the proxy's status line. `text` is the line as joined so far, without its line end.
struct HeldLine {
  enum class Kind { kNone, kField, kProxyStatus } kind = Kind::kNone;
  std::string text;
  std::size_t end = 0;  // the bytes of its line end
};

// A chunked body that the plug-in reads itself: where the coding came on a fold, libcurl up to
// 8.14 frames the body otherwise and hands its bytes over as they came.
struct OwnChunks {
  bool on = false;
  enum class Part { kSize, kData, kDataEnd, kTrailers } part = Part::kSize;
  unsigned long long left = 0;  // of the chunk's data
  std::string line;             // a size line, the line end after a chunk's data or a trailer
};

// The name of a refused coding, from an element of Transfer-Encoding: its first word. A fold that
// libcurl up to 8.14 never shows, since it refuses the coding at the line above, adds none.
std::string_view CodingName(std::string_view element);

// libcurl's header and body callbacks; `user` is the transfer's Exchange (curl_handle.h). Each
// keeps what its rules and limits take and ends the transfer with the reason in Exchange::stop
// otherwise.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

}  // namespace platform::http
