// Validate: the API's declared rules of a record, read from the record's field table.
//
// Fields are checked in declared order and each gives at most one failure: a field that is not
// required is skipped when empty; a required one fails first when missing (absent, or empty for
// plain text); then pattern or format, value list, minimum, maximum, multiple-of. A nested record
// gives its own composite unchanged; a list gives that of its first failing entry. The fields of
// a base record (a reference extended by keys of its own) count as one nested record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "models/base64.h"
#include "models/date_time.h"
#include "platform/json/record.h"

namespace models {

inline constexpr std::string_view kLocationBody = "body";
inline constexpr std::string_view kFormatUUID = "uuid";
inline constexpr std::string_view kFormatDateTime = "date-time";

// One failed rule, or (code 422) the composite of a record's failures.
struct ValidationError {
  static constexpr int kCompositeCode = 422;

  int code = 0;
  std::string name;  // the failure path
  std::string in;    // the location
  // The offending value for value-list and format failures, the bound or factor for integers;
  // none for the others.
  std::variant<std::monostate, std::string, std::int64_t> value;
  std::vector<std::string> values;  // the permitted values of a value-list failure
  std::string message;
  std::vector<ValidationError> errors;  // the entries of a composite

  bool IsComposite() const { return code == kCompositeCode; }
  // A composite gives its message, ":" and each entry's text on a line of its own.
  std::string Error() const;
};

using ValidationResult = std::optional<ValidationError>;

// The named formats that format rules refer to.
class Formats {
 public:
  using Test = bool (*)(std::string_view text);
  Formats(std::initializer_list<std::pair<std::string_view, Test>> tests) : tests_(tests) {}
  // nullptr when the name is unknown.
  Test Find(std::string_view name) const;

 private:
  std::vector<std::pair<std::string_view, Test>> tests_;
};

// "uuid" and "date-time".
const Formats& DefaultFormats();

// The value-list message prints the values as [a b c].
ValidationError NotOneOf(std::string_view path, std::string value,
                         std::span<const std::string_view> allowed);

template <platform::json::Record R>
ValidationResult Validate(const R& record, const Formats& formats = DefaultFormats());

namespace detail {

ValidationError Required(std::string_view path);
ValidationError NotOneOf(std::string_view path, std::int64_t value,
                         std::span<const std::int64_t> allowed);
ValidationError NoMatch(std::string_view path, std::string_view pattern);
ValidationError WrongFormat(std::string_view path, std::string_view format, std::string_view text);
ValidationError UnknownFormat(std::string_view format);
ValidationError BelowMinimum(std::string_view path, std::int64_t bound);
ValidationError AboveMaximum(std::string_view path, std::int64_t bound);
ValidationError NotMultiple(std::string_view path, std::int64_t factor);
ValidationError Composite(std::vector<ValidationError> entries);

// Each pattern is compiled once, on its first use.
bool Matches(std::string_view pattern, std::string_view text);
bool IsMultiple(std::int64_t value, std::int64_t factor);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class M>
bool IsEmpty(const M& m) {
  if constexpr (std::is_same_v<M, DateTime>) {
    return m.IsZero();  // written always, but unset for the rules
  } else {
    return platform::json::Codec<M>::IsEmpty(m);
  }
}

template <class M>
bool IsMissing(const M& m) {
  if constexpr (IsOptional<M>::value) {
    return !m.has_value();
  } else {
    return IsEmpty(m);
  }
}

template <class V>
ValidationResult CheckEntry(const V& entry, const Formats& formats) {
  if constexpr (IsOptional<V>::value) {
    if (!entry) return std::nullopt;
    return CheckEntry(*entry, formats);
  } else if constexpr (platform::json::Record<V>) {
    return Validate(entry, formats);
  } else {
    return std::nullopt;  // no rule applies to the entries of a list of texts
  }
}

template <class V, class F>
ValidationResult CheckValue(const V& v, const F& f, const Formats& formats) {
  const std::string_view path = f.Path();
  const platform::json::Rules& rules = f.rules;
  if constexpr (platform::json::Record<V>) {
    return Validate(v, formats);
  } else if constexpr (platform::json::detail::IsVector<V>::value) {
    for (const auto& entry : v) {
      if (ValidationResult e = CheckEntry(entry, formats)) return e;
    }
    return std::nullopt;
  } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, DateTime>) {
    std::string text;
    if constexpr (std::is_same_v<V, DateTime>) {
      text = FormatDateTime(v);
    } else {
      text = v;
    }
    if (!rules.pattern.empty() && !Matches(rules.pattern, text)) {
      return NoMatch(path, rules.pattern);
    }
    if (!rules.format.empty()) {
      const Formats::Test test = formats.Find(rules.format);
      if (test == nullptr) return UnknownFormat(rules.format);
      if (!test(text)) return WrongFormat(path, rules.format, text);
    }
    if (!rules.one_of.empty()) {
      bool found = false;
      for (std::string_view allowed : rules.one_of) found = found || allowed == text;
      if (!found) return models::NotOneOf(path, std::move(text), rules.one_of);
    }
    return std::nullopt;
  } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
    const auto n = static_cast<std::int64_t>(v);
    if (!rules.one_of_int.empty()) {
      bool found = false;
      for (std::int64_t allowed : rules.one_of_int) found = found || allowed == n;
      if (!found) return NotOneOf(path, n, rules.one_of_int);
    }
    if (rules.minimum && n < *rules.minimum) return BelowMinimum(path, *rules.minimum);
    if (rules.maximum && n > *rules.maximum) return AboveMaximum(path, *rules.maximum);
    if (rules.multiple_of && !IsMultiple(n, *rules.multiple_of)) {
      return NotMultiple(path, *rules.multiple_of);
    }
    return std::nullopt;
  } else {
    return std::nullopt;  // booleans, bytes and any-value fields carry no rule
  }
}

template <class R, class F>
ValidationResult CheckField(const R& r, const F& f, const Formats& formats) {
  using Owner = typename F::Record;
  using M = typename F::Member;
  if constexpr (!std::is_same_v<Owner, R> && platform::json::Record<Owner>) {
    // A field of the base record: the base is checked once, at its first field.
    if (f.key != std::get<0>(platform::json::RecordTraits<Owner>::kFields).key) {
      return std::nullopt;
    }
    return Validate(static_cast<const Owner&>(r), formats);
  } else {
    const M& m = r.*(f.member);
    if (f.rules.required) {
      if (IsMissing(m)) return Required(f.Path());
    } else if (IsEmpty(m)) {
      return std::nullopt;
    }
    if constexpr (IsOptional<M>::value) {
      return CheckValue(*m, f, formats);
    } else {
      return CheckValue(m, f, formats);
    }
  }
}

}  // namespace detail

template <platform::json::Record R>
ValidationResult Validate(const R& record, const Formats& formats) {
  std::vector<ValidationError> entries;
  platform::json::ForEachField<R>([&](const auto& f) {
    if (ValidationResult e = detail::CheckField(record, f, formats)) {
      entries.push_back(std::move(*e));
    }
  });
  if (entries.empty()) return std::nullopt;
  return detail::Composite(std::move(entries));
}

}  // namespace models
