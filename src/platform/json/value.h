// A parsed JSON value. Objects keep their keys in ascending byte order (std::string compares
// bytes as unsigned char). Integers stay exact: int64, or uint64 only above the int64 range;
// every other number is a double, which keeps the text it was read from wherever the double
// alone would write back another number (an integer beyond 64 bits, 1e400, 0.10000000000000001).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::json {

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value, std::less<>>;
  // The order of the alternatives of the variant below.
  enum class Kind { kNull, kBool, kInt, kUint, kDouble, kString, kArray, kObject };
  struct MemberOrder;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  template <std::signed_integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I i)
      : data_(static_cast<std::int64_t>(i)) {}
  template <std::unsigned_integral U>
  requires(!std::same_as<U, bool> && !std::same_as<U, char>) Value(U u) {
    if (static_cast<std::uint64_t>(u) > static_cast<std::uint64_t>(INT64_MAX)) {
      data_ = static_cast<std::uint64_t>(u);
    } else {
      data_ = static_cast<std::int64_t>(u);
    }
  }
  Value(double d) : data_(Real{d, {}, false}) {}
  // A number read from `text`, `d` being its nearest double (an infinity when beyond the range):
  // it is written back as `text`.
  static Value NumberWithText(double d, std::string text);
  // A number read from `text` that is written back as `d`; `text` stays for messages.
  static Value NumberReadAs(double d, std::string text);
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::kNull; }
  bool is_number() const {
    return kind() == Kind::kInt || kind() == Kind::kUint || kind() == Kind::kDouble;
  }

  // The held alternative, or nullptr: T is one of bool, std::int64_t, std::uint64_t, double,
  // std::string, Array, Object.
  template <class T>
  const T* get_if() const {
    if constexpr (std::same_as<T, double>) {
      const Real* real = std::get_if<Real>(&data_);
      return real == nullptr ? nullptr : &real->value;
    } else {
      return std::get_if<T>(&data_);
    }
  }
  template <class T>
  T* get_if() {
    // Changing the double in place would leave its text behind.
    static_assert(!std::same_as<T, double>, "a number is changed by assigning a new Value");
    order_.reset();  // the object may change through the pointer
    return std::get_if<T>(&data_);
  }
  // The text a number read from JSON is written back as, or nullptr: then it is written as its
  // double (or integer).
  const std::string* number_text() const;
  // The text a number with a fraction or an exponent was read from, for messages that quote it as
  // written ("4096.0", "1e2"), or nullptr.
  const std::string* read_text() const;
  // A number read from digits alone that does not fit 64 bits.
  bool is_big_integer() const;

  // The member of an object, or nullptr (also when this is no object).
  const Value* Find(std::string_view key) const;
  // The member of an object, made (as null) when missing; a null value becomes an empty object
  // first. Any other kind is replaced by an empty object.
  Value& operator[](std::string_view key);

  // For an object that Parse read with ParseOptions::member_order: its members in the order of
  // the text, repeated keys included. Else nullptr, as after any change through the accessors
  // that give a mutable object.
  const MemberOrder* member_order() const { return order_.get(); }
  void set_member_order(MemberOrder order);

  // Compares the values alone, not the order they were read in.
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct Real {
    double value;
    std::string text;      // empty: none
    bool written = false;  // written back as `text`
    // A text kept for messages alone makes no other value.
    friend bool operator==(const Real& a, const Real& b) {
      return a.value == b.value && a.written == b.written && (!a.written || a.text == b.text);
    }
  };
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, Real, std::string, Array, Object>
      data_;
  std::shared_ptr<const MemberOrder> order_;  // never changed once set, so copies may share it
};

struct Value::MemberOrder {
  struct Member {
    std::string key;
    // Set for a key that the text repeats later: this occurrence's own value. Unset: the value
    // is the object's member of that key (the key's last occurrence).
    std::optional<Value> earlier;
  };
  std::vector<Member> members;
};

// Whether a JSON number text is an integer: no fraction, no exponent.
inline bool IsIntegerText(std::string_view text) {
  return text.find_first_of(".eE") == std::string_view::npos;
}

// "null", "a boolean", "a number", "a string", "an array", "an object": for error messages.
const char* KindName(Value::Kind kind);

}  // namespace platform::json
