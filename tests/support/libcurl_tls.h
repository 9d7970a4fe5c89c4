// What TLS library the libcurl of this run speaks through: the one the transport loads.
#pragma once

#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"

namespace support {

// Its name and version, "OpenSSL/3.0.20" say; "" where libcurl does not say.
inline std::string_view LibcurlTls() {
  std::string why;
  void* library = platform::http::OpenCurlLibrary(why);
  if (library == nullptr) return "";
  const auto version_info = reinterpret_cast<curl_version_info_data* (*)(CURLversion)>(
      platform::http::CurlFunction(library, "curl_version_info"));
  const char* ssl = version_info != nullptr ? version_info(CURLVERSION_NOW)->ssl_version : nullptr;
  return ssl != nullptr ? ssl : "";
}

// Whether it is OpenSSL, whose reading of the authorities some rows hold: libcurl on another
// TLS library is handed the files and folders as the variables name them, and reads them by that
// library's rules.
inline bool LibcurlOnOpenSsl() { return LibcurlTls().starts_with("OpenSSL/"); }

// Whether it keeps every authority it has read for the rest of the process, as NSS does: there a
// row that trusts another authority than an earlier row did cannot show the earlier one refused.
// A run of the program reads the authorities of one setting.
inline bool LibcurlKeepsAuthoritiesRead() { return LibcurlTls().starts_with("NSS/"); }

inline constexpr char kNotOpenSsl[] =
    "libcurl speaks TLS through another library than OpenSSL, which reads the authorities by its "
    "own rules";

}  // namespace support
