#include "platform/json/parse.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode/utf8.h"

// g++ 12 warns falsely about moving a Value's variant here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace platform::json {
namespace {

// Builds a Value from the parser's events, iteratively, so deep input costs no stack.
class Builder {
 public:
  bool null() { return Put(Value()); }
  bool boolean(bool b) { return Put(Value(b)); }
  bool number_integer(std::int64_t i) { return Put(Value(i)); }
  bool number_unsigned(std::uint64_t u) { return Put(Value(u)); }
  bool number_float(double d, const std::string&) { return Put(Value(d)); }
  bool string(std::string& s) { return Put(Value(std::move(s))); }
  bool binary(nlohmann::json::binary_t&) { return false; }  // not produced by text input
  bool start_object(std::size_t) { return Open(Value(Value::Object())); }
  bool key(std::string& k) {
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Value(Value::Array())); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    // "[json.exception.parse_error.101] parse error at ...": keep the readable part.
    if (const std::size_t end = error_.find("] ");
        error_.starts_with("[json.") && end != error_.npos) {
      error_.erase(0, end + 2);
    }
    return false;
  }

  Value& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  Value* Slot() {
    if (stack_.empty()) return &root_;
    Value* top = stack_.back();
    if (Value::Array* array = top->get_if<Value::Array>()) return &array->emplace_back();
    // A repeated key: the last one wins.
    return &(*top->get_if<Value::Object>())[keys_.back()];
  }
  bool Put(Value v) {
    *Slot() = std::move(v);
    return true;
  }
  bool Open(Value container) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      error_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    Value* slot = Slot();
    *slot = std::move(container);
    stack_.push_back(slot);
    keys_.emplace_back();
    return true;
  }
  bool Close() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }

  Value root_;
  std::vector<Value*> stack_;  // the open containers; only the innermost one grows
  std::vector<std::string> keys_;
  std::string error_;
};

int HexValue(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) return -1;
  int v = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = s[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// A "\uD800" without its partner would make the whole text invalid, and a host file judged
// invalid is written anew, losing the login: such an escape reads as U+FFFD instead.
void ReplaceLoneSurrogates(std::string& text) {
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      continue;
    }
    if (c == '"') {
      in_string = false;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) continue;
    if (text[i + 1] != 'u') {
      ++i;  // a two-character escape, such as the escaped backslash
      continue;
    }
    const int unit = HexValue(text, i + 2);
    if (unit >= 0xD800 && unit <= 0xDBFF && text.compare(i + 6, 2, "\\u") == 0) {
      const int low = HexValue(text, i + 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 11;  // a valid pair
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) text.replace(i + 2, 4, "fffd");
    if (unit >= 0) i += 5;
  }
}

}  // namespace

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unicode::Decoded d = unicode::DecodeAt(text, i);
    if (d.valid()) {
      out.append(text.substr(i, d.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += d.length;
  }
  return out;
}

Result<Value> Parse(std::string_view text) {
  // The parser takes a NUL byte for the end of the input; JSON text allows it nowhere.
  if (const std::size_t nul = text.find('\0'); nul != text.npos) {
    const std::size_t line_start = text.rfind('\n', nul);
    const std::size_t column = line_start == text.npos ? nul + 1 : nul - line_start;
    const auto line = 1 + std::count(text.begin(), text.begin() + nul, '\n');
    return MakeError("json: parse error at line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": invalid character NUL");
  }
  std::string valid = ToValidUtf8(text);
  ReplaceLoneSurrogates(valid);
  Builder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(valid.begin(), valid.end(), &builder);
  } catch (const std::exception& e) {
    return MakeError(std::string("json: ") + e.what());
  }
  if (!ok) {
    return MakeError("json: " +
                     (builder.error().empty() ? std::string("invalid text") : builder.error()));
  }
  return std::move(builder.root());
}

}  // namespace platform::json
