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
// - a field line has a colon, and no line but a head's first starts with "HTTP/";
// - a line that starts with a blank or a tab continues the field above it, one blank for the fold
//   (libcurl 8.21 joins it so before anyone sees it), and right after a status line it continues
//   nothing;
// - Content-Length gives one number however often it is given; Transfer-Encoding names no coding
//   but chunked, and never comes with Content-Length; Location names one place;
// - no request asks to switch protocols (101), an interim answer (1xx) names nothing of the final
//   one, and none answers a tunnel request;
// - the lines after a chunked body, its trailers, are held to the rules of a field line and are
//   none of the head's.
// Through a proxy, the proxy's answer to the tunnel request comes first, read by the same rules.
#pragma once

#include <cstddef>

namespace platform::http {

// What the heads of one exchange may hold together, interim heads, the proxy's and trailers
// included: below what any libcurl takes (300 KiB of lines and 5,000 fields from 8.5 and 8.14 on),
// so that the transport refuses first. One line, its folds joined, may hold no more than
// kMaxHeaderLine: libcurl refuses a line of 100 KiB before anyone sees it.
inline constexpr std::size_t kMaxHeader = std::size_t{256} << 10;
inline constexpr std::size_t kMaxHeaderLine = std::size_t{64} << 10;
inline constexpr std::size_t kMaxHeaderFields = 1000;

// libcurl's header and body callbacks; `user` is the transfer's Exchange (curl_handle.h). Each
// keeps what its rules and limits take and ends the transfer with the reason in Exchange::stop
// otherwise.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

}  // namespace platform::http
