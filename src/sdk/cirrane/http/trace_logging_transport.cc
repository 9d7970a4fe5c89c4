/*
 * Wraps another transport and logs each exchange around the inner call. The request is rendered
 * and printed first, then sent, and the response is printed with the elapsed time once it arrives.
 * The helpers rebuild the HTTP/1.1 text from the request and response objects, so the dump is a
 * rendering and not the bytes on the wire. With a null logger the request goes straight through
 * and the clock is not read.
 */
#include "sdk/cirrane/http/trace_logging_transport.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "platform/http/url.h"
#include "platform/os/local_time.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/cirrane/trace/trace.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::http {
namespace {

namespace ph = platform::http;
using terminal::HeaderColor;

// "/path?query" of an absolute URL; "/" when it names none.
std::string_view PathAndQuery(std::string_view url) {
  // The fragment is cut first because it is not sent to the server, and a "/" or "?" inside it
  // would otherwise be taken for the start of the path.
  url = url.substr(0, url.find('#'));
  const std::size_t scheme = url.find("://");
  const std::size_t start =
      url.find_first_of("/?", scheme == std::string_view::npos ? 0 : scheme + 3);
  if (start == std::string_view::npos) return "/";
  return url.substr(start);
}

bool IsMultipart(const ph::Request& request) {
  return ph::HeaderValue(request.header, "Content-Type").find("multipart/form-data") !=
         std::string_view::npos;
}

void AppendHeader(std::string& out, const ph::Header& header) {
  for (const auto& [name, value] : header) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
}

// The status line and the header lines, with the empty line after them.
std::string ResponseHead(const ph::Response& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status);
  if (!response.reason.empty()) out += " " + response.reason;
  out += "\r\n";
  AppendHeader(out, response.header);
  out += "\r\n";
  return out;
}

// Whole milliseconds, rounded to the nearest (a tie to the even one).
std::string Milliseconds(double elapsed) {
  char text[400];  // room for the digits of any double
  // to_chars writes no terminating null, so the string is built from the start of the buffer up to
  // the returned end pointer.
  return std::string(
      text, std::to_chars(text, text + sizeof text, elapsed, std::chars_format::fixed, 0).ptr);
}

}  // namespace

std::string RequestHead(const ph::Request& request) {
  std::string out = request.method + " ";
  const std::string_view target = PathAndQuery(request.url);
  // A URL with a query but no path still needs a path in the request line: "?x=1" becomes "/?x=1".
  if (target.starts_with('?')) out += '/';
  out += target;
  out += " HTTP/1.1\r\nHost: ";
  out += ph::HostOf(request.url);
  out += "\r\n";
  // What the transport sends with the lines the request holds.
  const bool sized = request.body || request.method == "POST" || request.method == "PUT" ||
                     request.method == "PATCH";
  // Skipped when the request holds its own Content-Length, which AppendHeader prints below;
  // otherwise the line would appear twice. A POST, PUT or PATCH without a body shows 0.
  if (sized && ph::HeaderValue(request.header, "Content-Length").empty()) {
    out += "Content-Length: " + std::to_string(request.body ? request.body->size() : 0) + "\r\n";
  }
  AppendHeader(out, request.header);
  out += "\r\n";
  return out;
}

std::string FormatTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  const platform::os::LocalTime zoned = platform::os::ToLocalTime(seconds);
  const std::tm& local = zoned.fields;
  char text[64];
  // The offset is cut to whole minutes, so one of less than a minute counts as zero and prints
  // "Z". An offset of -12600 seconds gives -210 and prints "-03:30"; the sign is split off because
  // dividing a negative number would give negative hours and minutes.
  const long offset = zoned.offset_seconds / 60;
  const long magnitude = offset < 0 ? -offset : offset;
  const int n =
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string out(text, static_cast<std::size_t>(n));
  if (offset == 0) return out + "Z";
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  return out + text;
}

platform::Result<ph::Response> TraceLoggingTransport::RoundTrip(const ph::Request& request) {
  trace::Printer& log = trace::TraceLogger();
  // With the trace off there is nothing to render: a large body costs no copy or scan.
  if (dynamic_cast<trace::NullLogger*>(&log) != nullptr) return rt_->RoundTrip(request);

  const auto start = clock_();
  // A multipart body is replaced by an empty view here and by a notice after the dump; the request
  // that is sent still carries it.
  const bool hidden = IsMultipart(request);
  log.PrintDump(
      "\n" + HeaderColor(i18n::T("REQUEST:")) + " [" + FormatTime(start) + "]\n",
      {RequestHead(request), hidden || !request.body ? std::string_view() : *request.body});
  if (hidden) log.Println("[MULTIPART/FORM-DATA CONTENT HIDDEN]");

  platform::Result<ph::Response> response = rt_->RoundTrip(request);
  // A failed exchange returns before the second clock reading, so a scripted clock needs two times
  // for a success and one for a failure.
  if (!response) return response;

  const auto end = clock_();
  const double elapsed = std::chrono::duration<double, std::milli>(end - start).count();
  log.PrintDump("\n" + HeaderColor(i18n::T("RESPONSE:")) + " [" + FormatTime(end) + "] " +
                    HeaderColor(i18n::T("Elapsed:")) + " " + Milliseconds(elapsed) + "ms\n",
                {ResponseHead(*response), response->body});
  return response;
}

std::unique_ptr<ph::Transport> NewTraceLoggingTransport(std::unique_ptr<ph::Transport> rt) {
  return std::make_unique<TraceLoggingTransport>(std::move(rt));
}

}  // namespace sdk::cirrane::http
