/*
 * Turns what a caller collected in a Request into the HTTP layer's request, or into an error
 * before anything is sent. The chained setters only store values; Build does the work in a fixed
 * order: URL, credentials check, body with its content type, then the defaults and the check of
 * each header line. BuildWithDefaults runs Build and afterwards fills in the JSON header values
 * that are still missing. Build changes only copies, so one Request can be built more than once.
 */
#include "sdk/common/rest/request.h"

#include <random>
#include <utility>
#include <vector>

#include "sdk/i18n/i18n.h"

namespace sdk::common::rest {
namespace {

using platform::http::CanonicalHeaderKey;

// Bytes are read as unsigned so that those of UTF-8 text, 0x80 and above, compare greater than a
// blank and pass; as signed chars they would be negative and be refused.
bool HoldsControlOrBlank(std::string_view text) {
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f) return true;
  }
  return false;
}

bool HoldsLineBreakOrNul(std::string_view text) {
  // The length 3 is given because the set itself holds a NUL; taken from the bare literal, the
  // view would end there and search for CR and LF only.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A backslash becomes two, a double quotation mark a backslash and the mark.
std::string QuoteEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// Sixty hex digits of four random bits each, 240 bits in all. Build does not search the parts for
// the boundary, so it relies on this length to keep a file from containing it by chance.
std::string NewBoundary() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string out;
  for (int i = 0; i < 60; ++i) out += kHex[random() & 15];
  return out;
}

platform::Result<std::string> BuildURL(const std::string& raw,
                                       const platform::http::Values& added) {
  // Only the raw URL needs this check, as the added values go through EncodeQuery below.
  if (HoldsControlOrBlank(raw)) {
    return platform::MakeError("invalid URL: it holds a control character or a blank");
  }
  // With nothing to add, the URL keeps its exact spelling; past this line its whole query is
  // parsed and encoded anew.
  if (raw.empty() || added.empty()) return raw;
  const platform::http::URLParts parts = platform::http::SplitURL(raw);
  platform::http::Values query = platform::http::ParseQuery(parts.query.value_or(""));
  // Added values follow those the URL already has under the same name: "?a=1" with a=2 and b=3
  // added becomes "?a=1&a=2&b=3".
  for (const auto& [name, values] : added) {
    auto& list = query[name];
    list.insert(list.end(), values.begin(), values.end());
  }
  std::string url(parts.base);
  url += '?';
  url += platform::http::EncodeQuery(query);
  if (parts.fragment) {
    url += '#';
    url += *parts.fragment;
  }
  return url;
}

// Credentials go only where nobody on the way can read them: over TLS, or to this computer.
platform::Result<void> CheckCredentialsTransport(const std::string& url, const HeaderMap& header) {
  // The lookup is exact, so it depends on canonical keys: Add and Set store them that way, and
  // Build does the same for the defaults it offers.
  if (!header.contains("Authorization") || platform::http::SchemeOf(url) != "http" ||
      platform::http::IsLoopback(platform::http::HostName(url))) {
    return {};
  }
  return platform::MakeError(
      i18n::T("Refused to send credentials to {{.Endpoint}} over plain HTTP: use an https:// "
              "address",
              {{"Endpoint", "http://" + std::string(platform::http::HostOf(url))}}));
}

// Drops every line of that name, however it is spelled, before appending, so exactly one remains.
void SetHeader(platform::http::Header& header, std::string_view name, std::string value) {
  std::erase_if(header, [&](const auto& line) {
    return CanonicalHeaderKey(line.first) == CanonicalHeaderKey(name);
  });
  header.emplace_back(std::string(name), std::move(value));
}

}  // namespace

Request& Request::Method(std::string method) {
  method_ = std::move(method);
  return *this;
}

Request& Request::Add(std::string_view name, std::string value) {
  header_[CanonicalHeaderKey(name)].push_back(std::move(value));
  return *this;
}

Request& Request::Set(std::string_view name, std::string value) {
  header_[CanonicalHeaderKey(name)] = {std::move(value)};
  return *this;
}

Request& Request::Query(std::string name, std::string value) {
  queryParams_[std::move(name)].push_back(std::move(value));
  return *this;
}

Request& Request::Field(std::string name, std::string value) {
  formParams_[std::move(name)].push_back(std::move(value));
  return *this;
}

Request& Request::File(std::string name, rest::File file) {
  files_[std::move(name)].push_back(std::move(file));
  return *this;
}

Request& Request::Body(std::string bytes) {
  body_ = std::move(bytes);
  return *this;
}

// Only the pointer is kept, and Build copies it into the request it returns, so the budget must
// outlive both.
Request& Request::Budget(platform::http::BodyBudget* budget) {
  budget_ = budget;
  return *this;
}

platform::Result<platform::http::Request> Request::Build(const HeaderMap& defaults) const {
  platform::Result<std::string> url = BuildURL(rawUrl_, queryParams_);
  if (!url) return url.error();
  // Covers the request's own headers; the defaults are checked further down, once it is known
  // which of them apply.
  if (auto checked = CheckCredentialsTransport(*url, header_); !checked) return checked.error();
  platform::http::Request out{.method = method_, .url = std::move(*url), .budget = budget_};

  HeaderMap header = header_;
  // Files take precedence over fields, and fields over the plain body; with files present, fields
  // become parts of the same form, and body_ is ignored in both form cases.
  if (!files_.empty()) {
    const std::string boundary = NewBoundary();
    std::string body;
    for (const auto& [name, files] : files_) {
      for (const rest::File& file : files) {
        // These texts go into the part's header lines, where a line break would start a line of
        // its own; QuoteEscape deals only with quotation marks and backslashes.
        if (HoldsLineBreakOrNul(name) || HoldsLineBreakOrNul(file.Name) ||
            HoldsLineBreakOrNul(file.Type)) {
          return platform::MakeError("invalid multipart part: a name holds a line break or NUL");
        }
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuoteEscape(name) + "\"; filename=\"" +
                QuoteEscape(file.Name) + "\"\r\n";
        body += "Content-Type: " +
                (file.Type.empty() ? std::string("application/octet-stream") : file.Type) +
                "\r\n\r\n";
        // The line break after the content belongs to the next boundary line, not to the file, so
        // the receiver gets the bytes unchanged.
        body += file.Content + "\r\n";
      }
    }
    for (const auto& [name, values] : formParams_) {
      if (HoldsLineBreakOrNul(name)) {
        return platform::MakeError("invalid multipart part: a name holds a line break or NUL");
      }
      for (const std::string& value : values) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuoteEscape(name) + "\"\r\n\r\n";
        body += value + "\r\n";
      }
    }
    body += "--" + boundary + "--\r\n";
    out.body = std::move(body);
    // Replaces a Content-Type the caller set, because the receiver can split the body only with
    // the boundary used here.
    header["Content-Type"] = {"multipart/form-data; boundary=" + boundary};
  } else if (!formParams_.empty()) {
    out.body = platform::http::EncodeQuery(formParams_);
    header["Content-Type"] = {"application/x-www-form-urlencoded"};
  } else {
    out.body = body_;
  }

  // The defaults' lines follow the request's own, and are held to the same checks.
  HeaderMap offered;
  // Keys of the defaults may be spelled in different ways; spellings of one name are merged under
  // its canonical key. A Content-Type set for a form above counts as carried, so a default cannot
  // displace it.
  for (const auto& [name, values] : defaults) {
    const std::string key = CanonicalHeaderKey(name);
    if (header.contains(key)) continue;
    std::vector<std::string>& list = offered[key];
    list.insert(list.end(), values.begin(), values.end());
  }
  if (auto checked = CheckCredentialsTransport(out.url, offered); !checked) {
    return checked.error();
  }
  for (const HeaderMap* lines : {&header, &offered}) {
    for (const auto& [name, values] : *lines) {
      for (const std::string& value : values) {
        if (auto checked = CheckHeader(name, value); !checked) return checked.error();
        out.header.emplace_back(name, value);
      }
    }
  }
  return out;
}

platform::Result<void> CheckHeader(std::string_view name, std::string_view value) {
  // A damaged stored token must not put a line of its own on the wire; its value is secret.
  if (HoldsLineBreakOrNul(name) || HoldsLineBreakOrNul(value) || name.empty()) {
    return platform::MakeError("invalid header \"" +
                               std::string(HoldsLineBreakOrNul(name) ? "" : name) +
                               "\": it holds a line break or NUL byte; nothing was sent");
  }
  return {};
}

platform::Result<platform::http::Request> BuildWithDefaults(const Request& request,
                                                            const HeaderMap& defaults) {
  platform::Result<platform::http::Request> built = request.Build(defaults);
  if (!built) return built;
  platform::http::Request& out = *built;
  for (const char* name : {"Accept", "Content-Type"}) {
    // A header that is present with an empty value counts as missing here and is replaced. A form
    // keeps the type that Build gave it.
    if (platform::http::HeaderValue(out.header, name).empty()) {
      SetHeader(out.header, name, "application/json");
    }
  }
  return built;
}

Request GetRequest(std::string url) { return Request("GET", std::move(url)); }
Request PostRequest(std::string url) { return Request("POST", std::move(url)); }
Request PutRequest(std::string url) { return Request("PUT", std::move(url)); }
Request PatchRequest(std::string url) { return Request("PATCH", std::move(url)); }
Request DeleteRequest(std::string url) { return Request("DELETE", std::move(url)); }

}  // namespace sdk::common::rest
