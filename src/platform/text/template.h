// A small text-template language for help texts and translated messages.
//
// Actions: {{.}}, {{.Field}}, {{.Field.Sub}}, {{with PIPE}}...{{end}}, {{range PIPE}}...{{end}}
// where PIPE is "." or a field chain. A field that a map lacks prints "<no value>".
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace platform::text {

// The data a template reads: absent, text, bool, list or map. Copies are cheap (shared, immutable).
class Value {
 public:
  using List = std::vector<Value>;
  using Map = std::map<std::string, Value, std::less<>>;

  Value() = default;  // absent
  Value(std::string text);
  Value(std::string_view text);
  Value(const char* text);
  Value(std::nullptr_t) = delete;
  // Only a real bool: numbers and pointers do not turn into one unnoticed.
  template <std::same_as<bool> B>
  Value(B flag) : state_(static_cast<bool>(flag)) {}
  Value(List list);
  Value(Map map);

  bool IsAbsent() const { return state_.index() == 0; }
  const std::string* Text() const;
  const bool* Bool() const;
  const List* AsList() const;
  const Map* AsMap() const;

  // False for absent, false, and empty text, list or map.
  bool Truthy() const;
  // Text unchanged, "true"/"false", "[a b]" for lists, "map[k:v]" for maps, "<no value>" if absent.
  std::string Print() const;

 private:
  std::variant<std::monostate, std::string, bool, std::shared_ptr<const List>,
               std::shared_ptr<const Map>>
      state_;
};

// A parsed template: parse once, execute many times.
class Template {
 public:
  static Result<Template> Parse(std::string_view source);
  Result<std::string> Execute(const Value& data) const;

  struct Node;

 private:
  explicit Template(std::shared_ptr<const std::vector<Node>> nodes) : nodes_(std::move(nodes)) {}
  std::shared_ptr<const std::vector<Node>> nodes_;
};

// Placeholder name ("Name" for "{{.Name}}") to its plain text.
using Fields = std::map<std::string, std::string, std::less<>>;

// Replaces each "{{.Name}}" (blanks inside the braces allowed) by its field, "<no value>" when the
// map lacks it, in one pass: a filled value is never scanned again. Anything else is kept as is.
std::string Fill(std::string_view source, const Fields& fields);

}  // namespace platform::text
