// Printf-style verbs for texts that carry them, type-safe over a small set of argument kinds.
//
// %s %v: the plain form; %d: an integer in decimal (other kinds in their plain form); %q: the
// plain form double-quoted with backslash escapes; %T: the kind's name; %%: a percent sign.
// %.Ns, %.Nv and %.Nq cut the text to its first N characters (not bytes) first. A directive
// without an argument left, or of any other form, is written verbatim and takes no argument, so
// user text passed as the format can never read what is not there. Extra arguments are ignored.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/result.h"

namespace platform::text {

// Integers other than the character types, which would print as numbers by surprise.
template <class I>
concept PlainInteger = std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, char> &&
                       !std::same_as<I, char8_t> && !std::same_as<I, char16_t> &&
                       !std::same_as<I, char32_t> && !std::same_as<I, wchar_t>;

// One argument; it only borrows text, so it lives no longer than the call it is made for.
class Arg {
 public:
  enum class Kind { kText, kSigned, kUnsigned, kBool, kError };

  Arg(std::string_view text) : kind_(Kind::kText), text_(text) {}
  Arg(const std::string& text) : kind_(Kind::kText), text_(text) {}
  Arg(const char* text) : kind_(Kind::kText), text_(text) {}
  Arg(std::nullptr_t) = delete;
  // Only a real bool: pointers, floating-point numbers and characters are no arguments.
  template <std::same_as<bool> B>
  Arg(B value) : kind_(Kind::kBool), signed_(value) {}
  Arg(const Error& error) : kind_(Kind::kError), text_(error.message) {}
  template <PlainInteger I>
  Arg(I value)
      : kind_(std::is_signed_v<I> ? Kind::kSigned : Kind::kUnsigned), bits_(sizeof(I) * 8) {
    if constexpr (std::is_signed_v<I>) {
      signed_ = value;
    } else {
      unsigned_ = value;
    }
  }

  Kind kind() const { return kind_; }
  // The text of a text or an error; decimal for integers; "true"/"false".
  std::string Plain() const;
  // "string", "bool", "error", "int64", "uint8", ...
  std::string TypeName() const;

 private:
  Kind kind_;
  std::string_view text_;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  int bits_ = 0;
};

using Args = std::span<const Arg>;

// Calls `f` with `args` as one list of arguments, which lives as long as the call.
template <class F, class... A>
decltype(auto) WithArgs(F&& f, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return f(Args{});
  } else {
    const Arg list[] = {Arg(args)...};
    return f(Args(list));
  }
}

std::string FormatArgs(std::string_view format, Args args);

template <class... A>
std::string Sprintf(std::string_view format, const A&... args) {
  return WithArgs([&](Args list) { return FormatArgs(format, list); }, args...);
}

// Double-quoted with backslash escapes for quotes, backslashes and non-printable characters
// (\a \b \f \n \r \t \v, \xHH for other control bytes and invalid UTF-8, \uHHHH or \UHHHHHHHH for
// other non-printable characters).
std::string Quote(std::string_view text);

// The text as a terminal can show it without being driven by it or showing one name as another:
// control characters (C0, DEL and C1, escape sequences and carriage returns thus included), the
// bidirectional marks (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and invalid
// UTF-8 bytes written as Quote writes them, every other byte unchanged. Only the control
// characters in `kept` stay, none by default: a line feed of a name would start a line that
// reads as the program's own.
std::string EscapeControls(std::string_view text, std::string_view kept = {});

}  // namespace platform::text
