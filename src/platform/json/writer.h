// Streaming JSON writer into a string, in the layout of a standard indenting encoder.
//
// Compact (indent 0): no blanks or line breaks at all. Indented by N blanks: every member and
// element on a line of its own, ": " after keys, empty objects and arrays as "{}" and "[]", no
// line break after the document. Strings use the standard escapes (\" \\ \n \r \t, other control
// characters, DEL and the C1 controls as \u00XX), "<" ">" "&" as \u003c \u003e \u0026,
// U+2028/U+2029 as \u2028/\u2029, and each byte that is not part of valid UTF-8 as \ufffd, so
// writing never fails and no string can drive the terminal that shows the document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/value.h"

namespace platform::json {

class Writer {
 public:
  explicit Writer(int indent = 0) : indent_(indent) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next member of the open object; the member's value follows.
  void Key(std::string_view key);

  void String(std::string_view s);
  void Int(std::int64_t i);
  void Uint(std::uint64_t u);
  // Shortest text that reads back as the same double; plain decimals for exponents in [-6, 21),
  // else exponent form ("1e+21", "1e-7"). NaN and infinities have no JSON form: written as null.
  void Double(double d);
  void Bool(bool b);
  void Null();
  // A parsed value; object keys come out in ascending byte order, numbers that keep their text
  // as that text.
  void Write(const Value& v);

  const std::string& str() const& { return out_; }
  std::string Take() && { return std::move(out_); }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine(std::size_t depth);

  std::string out_;
  int indent_ = 0;
  std::vector<bool> has_items_;  // one entry per open object or array
  bool after_key_ = false;
};

std::string Encode(const Value& v, int indent = 0);

// Appends `s` as a quoted JSON string with the escapes above.
void AppendQuoted(std::string& out, std::string_view s);

// The number text Writer::Double gives.
std::string FormatDouble(double d);

}  // namespace platform::json
