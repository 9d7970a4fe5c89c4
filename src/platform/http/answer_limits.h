// The limits on an answer's header and body, held while libcurl hands them over: the callbacks
// that keep the header lines and the body, and stop the transfer at a limit.
#pragma once

#include <cstddef>

namespace platform::http {

// Header lines past this are no answer that a client of ours could read.
inline constexpr std::size_t kMaxHeader = std::size_t{1} << 20;

// libcurl's header and body callbacks; `user` is the transfer's Exchange (curl_handle.h). Each
// keeps what fits its limit and ends the transfer with the reason in Exchange::stop otherwise.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

}  // namespace platform::http
