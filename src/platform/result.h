// Errors as values: every operation that can fail returns Result<T>.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

enum class ErrorKind {
  kGeneric,
  kTimeout,               // a time limit was reached ("context deadline exceeded")
  kConnect,               // the connection could not be opened: name, refused, connect limit
  kCertUnknownAuthority,  // the server's certificate is signed by an untrusted authority
  kCertHostMismatch,      // the server's certificate is not valid for the requested host
  kCertInvalid,           // the server's certificate is refused for another reason
  kNetwork,               // the exchange failed otherwise
  kInvalidToken,          // the token service no longer accepts the refresh token
  kErrorResponse,         // an HTTP answer outside 200..299: `status` and `body` carry it
  kEndOfInput,            // a read met the end of its input
  kApi,                   // the peer answered with an error document
  kExit,                  // ends the process with exit_code, already reported
  kConfig,                // a configuration file could not be loaded or saved
  kNotFound,              // a path names nothing
  kPermission,            // the system denied access
  kNotRegular,            // a path names no regular file: a folder, a FIFO, a device, a link loop
  kLimit,                 // a reader's limit was reached (size, nesting, memory), not a fault
  kSyntax,                // the text is not in the expected syntax (not JSON)
  kPathValue,             // a value that cannot stand in a request's path: `body` holds it
  kNoRecord,              // a text that is to be one record holds none: it is empty, or null
};

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::kGeneric;
  int exit_code = 1;
  // The HTTP answer behind an error that comes from one (kErrorResponse, kNoRecord and the token
  // services' errors): its status code, and its raw body where callers read it further. For
  // kPathValue, `body` is the value refused.
  int status = 0;
  std::string body;
};

inline Error MakeError(std::string message, ErrorKind kind = ErrorKind::kGeneric) {
  return Error{std::move(message), kind, 1};
}

// An exit error of the command-line framework: ends the run with `code`.
inline Error ExitError(std::string message, int code) {
  return Error{std::move(message), ErrorKind::kExit, code};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool ok_ = true;
};

}  // namespace platform
