/*
 * Turns failed requests into the texts a user reads. The record types render themselves through
 * Error(), while ExchangeError and WrapNetworkErrors rewrite the message of a platform::Error and
 * keep its kind. ExchangeError has to come first, because the connection wording is built around
 * the exchange text with its method and URL. LoginExpired and RefreshFailed build new errors
 * instead, so only the text of a cause survives in them.
 */
#include "client/errors.h"

#include <utility>

#include "platform/text/printf.h"

namespace client {

using platform::ErrorKind;

std::string ServerError::Error() const {
  return "Error response from server. Status code: " + std::to_string(StatusCode) +
         "; description: " + Message + ".";
}

std::string NoRecord::Error() const {
  // A status line's phrase is a few words; a longer one is cut at a character's start.
  constexpr std::size_t kShownReason = 64;
  std::string_view reason = Reason;
  const bool cut = reason.size() > kShownReason;
  if (cut) {
    // reason[end] is the first byte to be dropped, and it exists because the phrase is longer than
    // 64 bytes. Bytes of the form 10xxxxxx continue a UTF-8 character, so end steps back past
    // them: a two-byte character at 63 and 64 moves end to 63 and is left out whole.
    std::size_t end = kShownReason;
    while (end > 0 && (static_cast<unsigned char>(reason[end]) & 0xC0) == 0x80) --end;
    reason = reason.substr(0, end);
  }
  std::string status = std::to_string(StatusCode);
  if (!reason.empty()) {
    // Escaping comes after the cut, so no escape sequence is split, and the shown text can be
    // longer than 64 bytes.
    status += " " + platform::text::EscapeControls(reason) + (cut ? "..." : "");
  }
  std::string text = "The server answered " + status + " but sent no record.";
  if (Write) text += " The request may have taken effect, so look before you try it again.";
  return text;
}

std::string InvalidSSLCert::Error() const {
  std::string text = "Received invalid SSL certificate from " + URL;
  if (!Reason.empty()) text += " - " + Reason;
  return text;
}

// A kind added later counts as no exchange failure until it is listed here.
bool IsExchangeFailure(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kConnect:
    case ErrorKind::kCertUnknownAuthority:
    case ErrorKind::kCertHostMismatch:
    case ErrorKind::kCertInvalid:
    case ErrorKind::kTimeout:
    case ErrorKind::kNetwork:
      return true;
    default:
      return false;
  }
}

platform::Error ExchangeError(std::string_view method, std::string_view url,
                              platform::Error cause) {
  // "Get" for "GET".
  std::string name(method);
  // Starts at 1 so that the first letter keeps its case.
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  cause.message = name + " " + std::string(url) + ": " + cause.message;
  return cause;
}

platform::Error WrapNetworkErrors(std::string_view host, platform::Error error,
                                  const NetworkErrorWords& words) {
  // The exchange text is replaced here, not kept: the certificate words receive only the host and
  // the reason.
  const auto certificate = [&](std::string_view reason) {
    error.message = words.certificate(host, reason);
    return error;
  };
  switch (error.kind) {
    case ErrorKind::kConnect:
      error.message = words.dial(error.message);
      return error;
    case ErrorKind::kCertUnknownAuthority:
      return certificate(words.unknown_authority);
    case ErrorKind::kCertHostMismatch:
      return certificate(words.host_mismatch);
    case ErrorKind::kCertInvalid:
      return certificate("");
    default:
      return error;
  }
}

platform::Error WrapNetworkErrors(std::string_view host, platform::Error error) {
  // Built once, on the first call, and shared by later ones; the lambdas capture nothing, so they
  // hold no reference to a caller's data.
  static const NetworkErrorWords kWords{
      .dial =
          [](std::string_view exchange) {
            return "TIP: If you are behind a firewall and require an HTTP proxy, verify the "
                   "https_proxy environment variable is correctly set. Else, check your network "
                   "connection.\n" +
                   std::string(exchange);
          },
      .certificate =
          [](std::string_view host, std::string_view reason) {
            return InvalidSSLCert{std::string(host), std::string(reason)}.Error();
          },
      .unknown_authority = "unknown authority",
      .host_mismatch = "not valid for the requested host",
  };
  return WrapNetworkErrors(host, std::move(error), kWords);
}

platform::Error LoginExpired(std::string_view cli_name) {
  return platform::MakeError("\nYour login state has expired. Use '" + std::string(cli_name) +
                             "' to relogin and try again.\n");
}

platform::Error RefreshFailed(const platform::Error& cause) {
  return platform::MakeError("\nAuthentication failed. Unable to refresh auth token: " +
                             cause.message + ". Try again later.\n");
}

}  // namespace client
