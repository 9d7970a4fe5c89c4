/*
 * Supplies the non-template half of decoding JSON into records: matching keys to fields, putting
 * an object's members back in text order, reading strings, booleans and doubles, and wording the
 * errors. The header's templates open a Scope for each member or entry they enter, so DecodeState
 * knows the current path when a reader's error reaches Fail. Scalar readers return errors without
 * a place; Fail adds it.
 */
#include "platform/json/record.h"

#include <cmath>
#include <string>

#include "platform/unicode/fold.h"

namespace platform::json {

void DecodeState::Fail(std::string_view detail) {
  // Later failures return before a path is built, so decoding can go on while the first error
  // stands. Steps "zones", 2, "name" are spelled zones[2].name; at the root the path is left out.
  if (first_) return;
  std::string path;
  for (const Step& step : path_) {
    if (step.is_index) {
      path += '[' + std::to_string(step.index) + ']';
    } else {
      if (!path.empty()) path += '.';
      path += step.key;
    }
  }
  std::string message = "json: cannot decode";
  if (!path.empty()) message += " \"" + path + "\"";
  message += ": ";
  message += detail;
  first_ = MakeError(std::move(message));
}

// The step keeps a view of the key, so its characters must outlive the scope. Scopes must close in
// reverse order, since each destructor pops the last step.
DecodeState::Scope::Scope(DecodeState& state, std::string_view key) : state_(state) {
  state_.path_.push_back({key, 0, false});
}

DecodeState::Scope::Scope(DecodeState& state, std::size_t index) : state_(state) {
  state_.path_.push_back({{}, index, true});
}

// The folded scan runs only after the exact lookup fails, and takes the first match in the
// object's own order.
const Value* FindMember(const Value::Object& object, std::string_view key) {
  if (auto it = object.find(key); it != object.end()) return &it->second;
  for (const auto& [name, value] : object) {
    if (unicode::EqualFold(key, name)) return &value;
  }
  return nullptr;
}

bool KeyMatches(std::string_view field_key, std::string_view key, bool exact) {
  return exact ? field_key == key : unicode::EqualFold(field_key, key);
}

// For {"a":1,"a":2} the first member carries 1 in `earlier` and the second looks up 2 in the
// object. The pointers lead into both arguments, which must outlive them.
std::vector<const Value*> MembersInOrder(const Value::Object& object,
                                         const Value::MemberOrder& order) {
  std::vector<const Value*> values;
  values.reserve(order.members.size());
  std::size_t own = 0;  // members that stand for the object's own
  for (const Value::MemberOrder::Member& m : order.members) {
    if (m.earlier) {
      values.push_back(&*m.earlier);
      continue;
    }
    auto it = object.find(m.key);
    if (it == object.end()) return {};
    values.push_back(&it->second);
    ++own;
  }
  // Catches a member the order lacks, as the lookup above catches one the object lacks. An empty
  // object also gives an empty list, so callers must tell the two apart.
  if (own != object.size()) return {};
  return values;
}

namespace {

// "the number" and the number as the text has it: the parser's own form ("4096" for "4096.0")
// would make the user look for a number the answer does not hold. The answer's digits have no
// bound, so a long run of them loses its middle; a number has three runs at most.
std::string TheNumber(const Value& got) {
  constexpr detail::DigitCut kShown{.longest = 40, .keep = 16};
  const std::string* read = got.read_text();
  // Must outlive `text`, which may view it.
  const std::string encoded = read != nullptr ? std::string() : Encode(got);
  const std::string_view text = read != nullptr ? *read : encoded;
  std::string out = "the number ";
  for (const Fault::Piece& piece : detail::KeptDigits(text, 0, text.size(), kShown)) {
    if (piece.at > 0) out += "...";
    out.append(text.substr(piece.at, piece.size));
  }
  return out;
}

}  // namespace

namespace detail {

std::string KindMismatch(const char* expected, const Value& got) {
  std::string detail = std::string("expected ") + expected + ", got ";
  if (got.is_number()) return detail + TheNumber(got);
  return detail + KindName(got.kind());
}

std::string OutOfRange(const Value& got, int bits, bool is_signed) {
  return TheNumber(got) + " is out of range for " + (is_signed ? "a " : "an unsigned ") +
         std::to_string(bits) + "-bit integer";
}

}  // namespace detail

Result<void> Codec<std::string>::Read(const Value& v, std::string& out) {
  const std::string* s = v.get_if<std::string>();
  if (s == nullptr) return MakeError(detail::KindMismatch("a string", v));
  out = *s;
  return {};
}

Result<void> Codec<bool>::Read(const Value& v, bool& out) {
  const bool* b = v.get_if<bool>();
  if (b == nullptr) return MakeError(detail::KindMismatch("a boolean", v));
  out = *b;
  return {};
}

Result<void> Codec<double>::Read(const Value& v, double& out) {
  if (const auto* d = v.get_if<double>()) {
    // Read from a number beyond the range of a double.
    if (std::isinf(*d)) {
      return MakeError(TheNumber(v) + " is out of range for a double");
    }
    out = *d;
  } else if (const auto* i = v.get_if<std::int64_t>()) {
    // Beyond 53 significant bits this rounds without an error: 9007199254740993 becomes
    // 9007199254740992.
    out = static_cast<double>(*i);
  } else if (const auto* u = v.get_if<std::uint64_t>()) {
    out = static_cast<double>(*u);
  } else {
    return MakeError(detail::KindMismatch("a number", v));
  }
  return {};
}

}  // namespace platform::json
