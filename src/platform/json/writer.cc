/*
 * Appends JSON tokens to one string, with the separators between them worked out from two pieces
 * of state. Each value and key passes through BeforeValue(), which consults `has_items_`, a stack
 * with one flag per open container, and `after_key_`, set by Key() and cleared by the value that
 * follows. Callers must pair Begin and End calls and put a Key() before each member's value, as
 * the writer reports no misuse. Write() walks a parsed Value through these same calls, and
 * Encode() wraps that for a whole document.
 */
#include "platform/json/writer.h"

#include <charconv>
#include <cmath>

#include "platform/unicode/utf8.h"

namespace platform::json {

void Writer::NewLine(std::size_t depth) {
  if (indent_ <= 0) return;
  out_ += '\n';
  out_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

// Key() has already placed the comma and line break, so a value right after a key adds none. For
// {"a":1,"b":2}, Key("a") marks the object as having items, 1 only clears the flag, and Key("b")
// finds the mark and writes the comma.
void Writer::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;
  if (has_items_.back()) out_ += ',';
  has_items_.back() = true;
  NewLine(has_items_.size());
}

void Writer::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  // Pushed after BeforeValue(), which must mark the new container as an item of its parent, not of
  // itself.
  has_items_.push_back(false);
}

void Writer::Close(char bracket) {
  const bool had_items = !has_items_.empty() && has_items_.back();
  if (!has_items_.empty()) has_items_.pop_back();
  // The level is popped first, so the bracket lines up with the line that opened it; an empty
  // container stays on one line as "{}".
  if (had_items) NewLine(has_items_.size());
  out_ += bracket;
}

void Writer::BeginObject() { Open('{'); }
void Writer::EndObject() { Close('}'); }
void Writer::BeginArray() { Open('['); }
void Writer::EndArray() { Close(']'); }

void Writer::Key(std::string_view key) {
  BeforeValue();
  AppendQuoted(out_, key);
  out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

void Writer::String(std::string_view s) {
  BeforeValue();
  AppendQuoted(out_, s);
}

void Writer::Int(std::int64_t i) {
  BeforeValue();
  out_ += std::to_string(i);
}

void Writer::Uint(std::uint64_t u) {
  BeforeValue();
  out_ += std::to_string(u);
}

void Writer::Double(double d) {
  BeforeValue();
  out_ += FormatDouble(d);
}

void Writer::Bool(bool b) {
  BeforeValue();
  out_ += b ? "true" : "false";
}

void Writer::Null() {
  BeforeValue();
  out_ += "null";
}

// The kind is the variant's index, so the get_if calls below match it and give no null. Recursion
// goes one call deeper for each level of nesting.
void Writer::Write(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::kNull:
      Null();
      return;
    case Value::Kind::kBool:
      Bool(*v.get_if<bool>());
      return;
    case Value::Kind::kInt:
      Int(*v.get_if<std::int64_t>());
      return;
    case Value::Kind::kUint:
      Uint(*v.get_if<std::uint64_t>());
      return;
    case Value::Kind::kDouble:
      if (const std::string* text = v.number_text()) {
        // The kept text goes out raw, without quotes, so the separator that Double() would write
        // is placed by hand.
        BeforeValue();
        out_ += *text;
      } else {
        Double(*v.get_if<double>());
      }
      return;
    case Value::Kind::kString:
      String(*v.get_if<std::string>());
      return;
    case Value::Kind::kArray:
      BeginArray();
      for (const Value& e : *v.get_if<Value::Array>()) Write(e);
      EndArray();
      return;
    case Value::Kind::kObject:
      BeginObject();
      for (const auto& [key, member] : *v.get_if<Value::Object>()) {
        Key(key);
        Write(member);
      }
      EndObject();
      return;
  }
}

std::string Encode(const Value& v, int indent) {
  Writer w(indent);
  w.Write(v);
  return std::move(w).Take();
}

namespace {

// Bytes from 0x80 up fail this test too, which sends them to the UTF-8 decoding in AppendQuoted().
bool NeedsNoEscape(unsigned char b) {
  return b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '<' && b != '>' && b != '&';
}

void AppendEscape(std::string& out, std::uint32_t code_point) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  // Takes four hex digits from the top, so 0x9b gives 009b. Code points above U+FFFF would lose
  // their high bits; AppendQuoted() passes none beyond U+2029.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code_point >> shift) & 0xF];
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    // Most text is plain ASCII: copy it in runs.
    std::size_t plain = i;
    while (plain < s.size() && NeedsNoEscape(static_cast<unsigned char>(s[plain]))) ++plain;
    out.append(s, i, plain - i);
    i = plain;
    if (i == s.size()) break;

    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      switch (b) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:  // "<", ">", "&" and the other control characters, DEL included
          AppendEscape(out, b);
      }
      ++i;
      continue;
    }
    const unicode::Decoded d = unicode::DecodeAt(s, i);
    if (!d.valid()) {
      out += "\\ufffd";
    } else if (d.code_point < 0xa0 || d.code_point == 0x2028 || d.code_point == 0x2029) {
      // C1 controls drive some terminals (U+009B opens a control sequence); the two separators
      // end lines in some readers of JSON text.
      AppendEscape(out, static_cast<std::uint32_t>(d.code_point));
    } else {
      out.append(s.substr(i, d.length));
    }
    // Invalid input advances by the decoded length as well, so the loop ends only if that length
    // is never zero.
    i += d.length;
  }
  out += '"';
}

std::string FormatDouble(double d) {
  if (!std::isfinite(d)) return "null";
  const double a = std::fabs(d);
  // Zero is kept out because it is below 1e-6 and would otherwise come out as "0e+00".
  const bool exponent = a != 0 && (a < 1e-6 || a >= 1e21);
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, d,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buf, ec == std::errc() ? end : buf);
  // "1e-07" -> "1e-7", as standard encoders write it.
  const std::size_t n = text.size();
  // For "1e-07" n is 5, and erasing index 3 leaves "1e-7". "1e-10" has no zero there and stays,
  // and positive exponents start at 21.
  if (exponent && n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') {
    text.erase(n - 2, 1);
  }
  return text;
}

}  // namespace platform::json
