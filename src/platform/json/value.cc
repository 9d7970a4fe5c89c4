/*
 * Builds number values that carry their source text and answers questions about what a value
 * holds. A double is stored as a Real, whose `written` flag decides whether number_text() offers
 * the text for writing back; read_text() offers it regardless, and is_big_integer() builds on the
 * former. Mutable access to an object drops its member order, so set_member_order() has to come
 * after the object is filled.
 */
#include "platform/json/value.h"

namespace platform::json {

Value Value::NumberWithText(double d, std::string text) {
  Value v;
  // Taken before `text` is moved from on the next line. With no text the number is written as its
  // double.
  const bool written = !text.empty();
  v.data_ = Real{d, std::move(text), written};
  return v;
}

Value Value::NumberReadAs(double d, std::string text) {
  Value v;
  v.data_ = Real{d, std::move(text), false};
  return v;
}

const std::string* Value::number_text() const {
  const Real* real = std::get_if<Real>(&data_);
  return real == nullptr || !real->written ? nullptr : &real->text;
}

const std::string* Value::read_text() const {
  const Real* real = std::get_if<Real>(&data_);
  return real == nullptr || real->text.empty() ? nullptr : &real->text;
}

bool Value::is_big_integer() const {
  const std::string* text = number_text();
  return text != nullptr && IsIntegerText(*text);
}

const Value* Value::Find(std::string_view key) const {
  const Object* object = get_if<Object>();
  if (object == nullptr) return nullptr;
  auto it = object->find(key);
  return it == object->end() ? nullptr : &it->second;
}

void Value::set_member_order(MemberOrder order) {
  order_ = std::make_shared<const MemberOrder>(std::move(order));
}

Value& Value::operator[](std::string_view key) {
  Object* object = get_if<Object>();
  // emplace destroys whatever was held, so pointers got earlier through get_if dangle from here.
  if (object == nullptr) object = &data_.emplace<Object>();
  auto it = object->find(key);
  if (it == object->end()) it = object->emplace(std::string(key), Value()).first;
  return it->second;
}

bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::kNull:
      return "null";
    case Value::Kind::kBool:
      return "a boolean";
    case Value::Kind::kInt:
    case Value::Kind::kUint:
    case Value::Kind::kDouble:
      return "a number";
    case Value::Kind::kString:
      return "a string";
    case Value::Kind::kArray:
      return "an array";
    case Value::Kind::kObject:
      return "an object";
  }
  return "a value";
}

}  // namespace platform::json
