// The transport core's own failures and their texts, which are not translated.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace client {

// An answer that no operation maps and whose body is no error document.
struct ServerError {
  std::int32_t StatusCode = 0;
  std::string Message;  // the raw body

  std::string Error() const;
};

// A success whose body holds no record (it is empty, or null), though the operation gives one.
struct NoRecord {
  std::int32_t StatusCode = 0;
  std::string Reason;  // the status line's phrase as the server sent it, "" for none
  bool Write = false;  // the request asked for a change, which may have been made

  // "The server answered 201 Created but sent no record.", and for a write the advice to look
  // before trying again. The phrase is the server's: bounded, its control characters written out.
  std::string Error() const;
};

// A server certificate that failed verification.
struct InvalidSSLCert {
  std::string URL;  // the host, with the port when the URL names one
  std::string Reason;

  std::string Error() const;
};

// True for the kinds of a failed exchange: the transport's own failures, not an answer.
bool IsExchangeFailure(platform::ErrorKind kind);

// A failed exchange named as the user reads it: "Get", the URL with its query, ": " and the
// cause's text. The kind stays.
platform::Error ExchangeError(std::string_view method, std::string_view url, platform::Error cause);

// How a client words the failures that happen before the server can answer.
struct NetworkErrorWords {
  // A connection that could not be opened, from the whole text of the exchange error.
  std::function<std::string(std::string_view exchange)> dial;
  // The text of a refused certificate for the host and the reason (which may be empty).
  std::function<std::string(std::string_view host, std::string_view reason)> certificate;
  std::string unknown_authority;
  std::string host_mismatch;
};

// The failures before the server can answer, in `words`: a connection that cannot be opened,
// and a rejected certificate for `host` by its reason. Every other error is returned unchanged;
// the kind always stays.
platform::Error WrapNetworkErrors(std::string_view host, platform::Error error,
                                  const NetworkErrorWords& words);
// The same in the transport core's words: the proxy tip in front, InvalidSSLCert.
platform::Error WrapNetworkErrors(std::string_view host, platform::Error error);

// The stored token is missing, or the token service refused the refresh token.
platform::Error LoginExpired(std::string_view cli_name);
// The token could not be refreshed for another reason.
platform::Error RefreshFailed(const platform::Error& cause);

}  // namespace client
