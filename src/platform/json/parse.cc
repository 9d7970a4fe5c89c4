#include "platform/json/parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/document.h"
#include "platform/json/writer.h"
#include "platform/unicode/utf8.h"

// g++ 12 warns falsely about moving a Value's variant here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace platform::json {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number's value as significant digits (no leading or trailing zeros; none for zero, whatever
// its sign) times ten to `exponent`.
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
  friend bool operator==(const Decimal&, const Decimal&) = default;
  // The power of ten of the leading digit.
  std::int64_t magnitude() const { return exponent + static_cast<std::int64_t>(digits.size()) - 1; }
};

// The value of a JSON number token, or nullopt when `t` is none.
std::optional<Decimal> ReadDecimal(std::string_view t) {
  // Far beyond any double; keeps the sums below from overflowing.
  constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
  Decimal d;
  std::size_t i = 0;
  const auto digits_end = [&t](std::size_t at) {
    while (at < t.size() && IsDigit(t[at])) ++at;
    return at;
  };
  if (i < t.size() && t[i] == '-') {
    d.negative = true;
    ++i;
  }
  std::size_t end = digits_end(i);
  if (end == i || (t[i] == '0' && end > i + 1)) return std::nullopt;
  d.digits.assign(t.substr(i, end - i));
  i = end;
  if (i < t.size() && t[i] == '.') {
    end = digits_end(++i);
    if (end == i) return std::nullopt;
    d.digits.append(t.substr(i, end - i));
    d.exponent -= static_cast<std::int64_t>(end - i);
    i = end;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    const bool below = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    end = digits_end(i);
    if (end == i) return std::nullopt;
    std::int64_t e = 0;
    for (; i < end; ++i) e = std::min(e * 10 + (t[i] - '0'), kExponentCap);
    d.exponent += below ? -e : e;
  }
  if (i != t.size()) return std::nullopt;
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return Decimal{};
  const std::size_t last = d.digits.find_last_not_of('0');
  d.exponent += static_cast<std::int64_t>(d.digits.size() - 1 - last);
  d.digits = d.digits.substr(first, last + 1 - first);
  return d;
}

// Where the number token `t` stands past a double's range: above the largest (about 1.8e308),
// which the parser refuses, or so far below the smallest that it reads as a zero.
enum class Range { kWithin, kAbove, kBelow };
Range RangeOf(std::string_view t) {
  // Short digits alone never reach the largest double.
  if (t.size() < 309 && IsIntegerText(t)) return Range::kWithin;
  const std::optional<Decimal> d = ReadDecimal(t);
  if (!d || d->digits.empty()) return Range::kWithin;
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc::result_out_of_range) return Range::kWithin;
  // Out of range both ways: too large only when the leading digit stands above the units.
  return d->magnitude() > 0 ? Range::kAbove : Range::kBelow;
}

// Whether `t` is a number whose exponent has more than four digits, beyond the leading zeros:
// some C libraries (MinGW-w64's) cap such an exponent, and read 1e-30000 times ten to 30000, a
// one, as an overflow.
bool HasLongExponent(std::string_view t) {
  const std::size_t e = t.find_first_of("eE");
  if (e == t.npos) return false;
  const std::size_t first = t.find_first_not_of("+-0", e + 1);
  return first != t.npos && t.size() - first > 4 && ReadDecimal(t).has_value();
}

// A number text worth keeping beside its double: the double's shortest form is another number.
bool KeepsText(double d, std::string_view text) {
  if (IsIntegerText(text)) return true;  // beyond 64 bits: its digits are kept as they are
  const std::optional<Decimal> read = ReadDecimal(text);
  return !read || read != ReadDecimal(FormatDouble(d));
}

// A number too large for a double, which the parser refuses although it is valid JSON, or too
// small for one, whose reading some C libraries (MinGW-w64's) take for an overflow when its
// exponent is long, as they may any number with a long exponent (HasLongExponent). Each is
// replaced in the text by a zero of the same length ("0e000", so that error positions stay true),
// and the Builder, counting the numbers as they come, puts the original back, with the double it
// stands for.
struct OverflowedNumber {
  std::size_t place;  // among all the numbers of the text, from 0
  std::string text;
  Range range = Range::kAbove;
};
using Overflowed = std::vector<OverflowedNumber>;  // by place

// Builds a Value from the parser's events, iteratively, so deep input costs no stack.
class Builder {
 public:
  Builder(const Overflowed& overflowed, const ParseOptions& options)
      : overflowed_(overflowed), options_(options) {}

  bool null() { return Put(Value()); }
  bool boolean(bool b) { return Put(Value(b)); }
  bool number_integer(std::int64_t i) { return PutNumber(Value(i)); }
  bool number_unsigned(std::uint64_t u) { return PutNumber(Value(u)); }
  bool number_float(double d, const std::string& token) {
    if (next_overflowed_ < overflowed_.size() && overflowed_[next_overflowed_].place == numbers_) {
      const OverflowedNumber& number = overflowed_[next_overflowed_++];
      const bool negative = number.text.front() == '-';
      if (number.range == Range::kWithin) {
        double value = 0;
        std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
        return PutNumber(detail::FractionalNumber(value, number.text));
      }
      if (number.range == Range::kBelow)
        return PutNumber(detail::FractionalNumber(negative ? -0.0 : 0.0, number.text));
      return PutNumber(Value::NumberWithText(negative ? -HUGE_VAL : HUGE_VAL, number.text));
    }
    std::string text = token;
    // The lexer puts the locale's decimal point in its copy of the token.
    for (char& c : text) {
      if (!IsDigit(c) && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
    }
    return PutNumber(detail::FractionalNumber(d, std::move(text)));
  }
  bool string(std::string& s) { return Put(Value(std::move(s))); }
  bool binary(nlohmann::json::binary_t&) { return false; }  // not produced by text input
  bool start_object(std::size_t) { return Open(Value(Value::Object())); }
  bool key(std::string& k) {
    if (options_.member_order) Remember(k);
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Value(Value::Array())); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    refusal_ = {position, token, e.what()};
    return false;
  }

  // Where and why the parser refused the text, when it did.
  struct Refusal {
    std::size_t position = 0;  // the bytes it had read
    std::string token, what;
  };

  Value& root() { return root_; }
  const std::optional<Refusal>& refusal() const { return refusal_; }
  // A limit reached, when that ended the parse.
  const std::string& limit() const { return limit_; }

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
  bool PutNumber(Value v) {
    ++numbers_;
    return Put(std::move(v));
  }
  bool Open(Value container) {
    if (stack_.size() >= static_cast<std::size_t>(options_.max_depth)) {
      limit_ = "nesting deeper than " + std::to_string(options_.max_depth) + " levels";
      return false;
    }
    Value* slot = Slot();
    *slot = std::move(container);
    stack_.push_back(slot);
    keys_.emplace_back();
    orders_.emplace_back();
    return true;
  }
  bool Close() {
    if (options_.member_order && stack_.back()->get_if<Value::Object>() != nullptr) {
      stack_.back()->set_member_order(std::move(orders_.back()));
    }
    stack_.pop_back();
    keys_.pop_back();
    orders_.pop_back();
    return true;
  }
  // Notes the next member of the innermost object. A repeated key is about to replace its
  // member's value, which moves to the key's previous occurrence in the order.
  void Remember(const std::string& k) {
    Value::Object& object = *stack_.back()->get_if<Value::Object>();
    std::vector<Value::MemberOrder::Member>& members = orders_.back().members;
    if (auto it = object.find(k); it != object.end()) {
      for (auto m = members.rbegin(); m != members.rend(); ++m) {
        if (m->key == k && !m->earlier) {
          m->earlier = std::move(it->second);
          break;
        }
      }
    }
    members.push_back({k, std::nullopt});
  }

  const Overflowed& overflowed_;
  const ParseOptions& options_;
  std::size_t numbers_ = 0;  // read so far
  std::size_t next_overflowed_ = 0;
  Value root_;
  std::vector<Value*> stack_;  // the open containers; only the innermost one grows
  std::vector<std::string> keys_;
  std::vector<Value::MemberOrder> orders_;  // of the open containers, filled for objects only
  std::optional<Refusal> refusal_;
  std::string limit_;
};

// Valid JSON the parser would refuse, and a host file judged invalid is written anew, losing the
// login: a "\uD800" without its partner reads as U+FFFD, and a number too large for a double is
// replaced by a zero, as is one that the parser may misread (see Overflowed).
void Prepare(std::string& text, Overflowed& overflowed) {
  bool in_string = false;
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!in_string) {
      if (c == '-' || IsDigit(c)) {
        const std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
        const std::size_t length = (end == text.npos ? text.size() : end) - i;
        const std::string_view number = std::string_view(text).substr(i, length);
        if (const Range range = RangeOf(number);
            range != Range::kWithin || HasLongExponent(number)) {
          overflowed.push_back({numbers, text.substr(i, length), range});
          text.replace(i, length, "0e" + std::string(length - 2, '0'));
        }
        ++numbers;
        i += length - 1;
        continue;
      }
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
    const int unit = detail::HexValue(text, i + 2);
    if (unit >= 0xD800 && unit <= 0xDBFF && text.compare(i + 6, 2, "\\u") == 0) {
      const int low = detail::HexValue(text, i + 8);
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

std::string detail::PlaceOf(std::string_view text, std::size_t read) {
  const std::string_view before = text.substr(0, std::min(read, text.size()));
  const std::size_t line_feed = before.rfind('\n');
  const std::size_t column = line_feed == before.npos ? read : read - line_feed - 1;
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string detail::ParseErrorText(std::string_view text, std::size_t position,
                                   std::string_view token, std::string_view what, bool own_place) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...".
  if (const std::size_t end = what.find("] "); what.starts_with("[json.") && end != what.npos) {
    what.remove_prefix(end + 2);
  }
  constexpr std::string_view kPlaced = "parse error at ";
  std::string_view place;  // the parser's own
  if (const std::size_t end = what.find(": ");
      what.starts_with("parse error at line ") && end != what.npos) {
    place = what.substr(kPlaced.size(), end - kPlaced.size());
    what.remove_prefix(end + 2);
  }
  std::string out(kPlaced);
  out.append(place.empty() || own_place ? PlaceOf(text, position) : std::string(place));
  out.append(": ");
  // The parser quotes the token after one of these; the quote and its lead go, the rest stays.
  for (const std::string_view lead : {"; last read: '", " parsing '"}) {
    const std::size_t at = what.find(lead);
    if (at == what.npos) continue;
    out.append(what.substr(0, at));
    // Should the token not follow, nothing after the lead is safe to keep.
    if (const std::string_view quoted = what.substr(at + lead.size());
        quoted.starts_with(token) && quoted.substr(token.size()).starts_with('\'')) {
      out.append(quoted.substr(token.size() + 1));
    }
    return out;
  }
  return out.append(what);
}

int detail::HexValue(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) return -1;
  unsigned v = 0;
  const char* end = s.data() + at + 4;
  const auto [stop, ec] = std::from_chars(s.data() + at, end, v, 16);
  return ec == std::errc() && stop == end ? static_cast<int>(v) : -1;
}

Value detail::FractionalNumber(double d, std::string text) {
  if (!KeepsText(d, text)) return Value::NumberReadAs(d, std::move(text));
  return Value::NumberWithText(d, std::move(text));
}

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

namespace {

// The parser over `text` (repaired as Prepare says), building its value. `place` gives where an
// error stands in `text` for the bytes the parser had read, when the parser read another text.
Result<Value> Run(std::string& text, bool whole, const ParseOptions& options,
                  std::string_view original = {},
                  const std::function<std::size_t(std::size_t)>& place = nullptr) {
  try {
    Overflowed overflowed;
    Prepare(text, overflowed);
    Builder builder(overflowed, options);
    if (nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, whole)) {
      return std::move(builder.root());
    }
    if (!builder.limit().empty()) return MakeError("json: " + builder.limit(), ErrorKind::kLimit);
    if (!builder.refusal()) return MakeError("json: invalid text", ErrorKind::kSyntax);
    const Builder::Refusal& r = *builder.refusal();
    const std::string said =
        place ? detail::ParseErrorText(original, place(r.position), r.token, r.what, true)
              : detail::ParseErrorText(text, r.position, r.token, r.what);
    return MakeError("json: " + said, ErrorKind::kSyntax);
  } catch (const std::bad_alloc&) {
    // Valid text too large for the memory left is no reason to call it invalid.
    return MakeError("json: out of memory", ErrorKind::kLimit);
  } catch (const std::exception& e) {
    return MakeError(std::string("json: ") + e.what(), ErrorKind::kSyntax);
  }
}

// Why `text` is no JSON, said at the cost of a few bytes whatever its size: the parser is given
// the fault's short form alone, and its place in that is mapped back to the text. None where the
// parser takes that form.
std::optional<Error> Refuse(std::string_view text, const Fault& fault, bool whole,
                            const ParseOptions& options) {
  std::string shown = fault.context;
  std::vector<std::size_t> sizes;  // of each kept piece, as the parser reads it
  for (const Fault::Piece& piece : fault.kept) {
    const std::string valid = ToValidUtf8(text.substr(piece.at, piece.size));
    sizes.push_back(valid.size());
    shown += valid;
  }
  // The bytes of `text` that the parser had read once it read `read` bytes of `shown`: the
  // context is none of them; a byte it read as U+FFFD counts as one.
  const auto place = [&](std::size_t read) {
    read -= std::min(read, fault.context.size());
    for (std::size_t k = 0; k < fault.kept.size(); ++k) {
      const Fault::Piece& piece = fault.kept[k];
      if (read > sizes[k] && k + 1 < fault.kept.size()) {
        read -= sizes[k];
        continue;
      }
      std::size_t at = piece.at, seen = 0;
      while (seen < read && at < piece.at + piece.size) {
        const unicode::Decoded d = unicode::DecodeAt(text, at);
        const std::size_t taken = d.valid() ? std::min(d.length, read - seen) : d.length;
        seen += d.valid() ? taken : 3;
        at += taken;
      }
      return at + (read - std::min(read, seen));  // past the end: the end of the text read
    }
    return read;
  };
  Result<Value> shortened = Run(shown, whole, options, text, place);
  if (shortened) return std::nullopt;
  return shortened.error();
}

Result<Value> ParseText(std::string_view text, bool whole, const ParseOptions& options) {
  const Scanned scanned = Scan(
      text,
      {.whole = whole, .max_depth = options.max_depth, .index = whole && !options.member_order});
  if (scanned.fault) {
    // Should the short form be JSON after all, the whole text is read to say what it is.
    if (std::optional<Error> refused = Refuse(text, *scanned.fault, whole, options)) {
      return *refused;
    }
  } else if (scanned.document) {
    try {
      return scanned.document->root().ToValue();
    } catch (const std::bad_alloc&) {
      return MakeError("json: out of memory", ErrorKind::kLimit);
    }
  }
  return detail::ParseWhole(text, whole, options);
}

}  // namespace

std::optional<Error> detail::ShortRefusal(std::string_view text, bool whole,
                                          const ParseOptions& options) {
  const Scanned scanned =
      Scan(text, {.whole = whole, .max_depth = options.max_depth, .index = false});
  if (!scanned.fault) return std::nullopt;
  return Refuse(text, *scanned.fault, whole, options);
}

Result<Value> detail::ParseWhole(std::string_view text, bool whole, const ParseOptions& options) {
  std::string valid;
  try {
    valid = ToValidUtf8(text);
  } catch (const std::bad_alloc&) {
    return MakeError("json: out of memory", ErrorKind::kLimit);
  }
  return Run(valid, whole, options);
}

Result<Value> Parse(std::string_view text, const ParseOptions& options) {
  // The parser takes a NUL byte for the end of the input; JSON text allows it nowhere.
  if (const std::size_t nul = text.find('\0'); nul != text.npos) {
    return MakeError(
        "json: parse error at " + detail::PlaceOf(text, nul + 1) + ": invalid character NUL",
        ErrorKind::kSyntax);
  }
  return ParseText(text, true, options);
}

Result<Value> ParseFirst(std::string_view text, const ParseOptions& options) {
  // The parser ends at a NUL byte: one inside the first value leaves it unfinished.
  return ParseText(text.substr(0, text.find('\0')), false, options);
}

}  // namespace platform::json
