// The JSON codec of a value whose form is one string, such as a date-time or Base64 bytes.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/json/record.h"
#include "platform/result.h"

namespace models {

// Null, like any value that is no string, is a decoding error.
template <class T, std::string (*kFormat)(const T&),
          platform::Result<T> (*kParse)(std::string_view), const char* kKind>
struct TextCodec {
  static constexpr bool kNullIsError = true;
  static void Write(platform::json::Writer& w, const T& v) { w.String(kFormat(v)); }
  static platform::Result<void> Read(const platform::json::Value& v, T& out) {
    const std::string* text = v.get_if<std::string>();
    if (text == nullptr) {
      return platform::MakeError(platform::json::detail::KindMismatch(kKind, v));
    }
    platform::Result<T> parsed = kParse(*text);
    if (!parsed) return parsed.error();
    out = std::move(*parsed);
    return {};
  }
};

}  // namespace models
