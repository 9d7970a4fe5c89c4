// Field-table records: a record is a plain struct plus one table of its fields; writing and
// reading are templates over that table, and other generic code (validation) reads the same
// table.
//
//   struct Zone { std::string Href; std::optional<std::string> Name; };
//   template <> struct platform::json::RecordTraits<Zone> {
//     static constexpr auto kFields = std::tuple{
//         Field("href", &Zone::Href).Pattern(kUrlPattern).Path("zone.href"),
//         Field("name", &Zone::Name).Always().Required(),
//     };
//   };
//
// The table, readable by templates elsewhere:
//  - RecordTraits<R>::kFields is a std::tuple of Field<R, M>; ForEachField<R>(f) calls f(field)
//    for each entry in declared order (the order of writing).
//  - Field has `key`, `member` (M R::*), `presence`, `rules` (see Rules) and Path() (the failure
//    path: rules.path when set, else the key). Field::Record is R, Field::Member is M.
//  - A record that extends another by keys of its own, written as one flat object, derives from
//    it and starts its table with the base's: std::tuple_cat(RecordTraits<Base>::kFields, ...).
//    Those fields keep Field::Record = Base.
//  - Specialize RecordTraits<R> before R appears in another table: whether R is a record is
//    settled where it is first asked.
//
// The C++ type of a member selects its codec, Codec<T> (specialize it for new kinds):
//   static void Write(Writer&, const T&);
//   static bool IsEmpty(const T&);      // left out under Presence::kOmitEmpty
//   static bool IsAbsent(const T&);     // optional; left out under kOmitAbsent (default: never)
//   static Result<void> Read(const Value&, T&);  // must leave T unchanged on failure
//   static constexpr bool kNullIsError = true;   // optional: null is a decoding error for T
// Read is not called for null unless kNullIsError is set; null leaves the field as it is.
//
// Built in: std::string, bool, integers (range-checked: a 32-bit field refuses a number outside
// its range, every integer field a number with a fraction or an exponent), double (refusing a
// number beyond its range, such as 1e400), Value (any JSON value), records, std::optional<T>
// (absent is null), std::vector<T> (null when inside an absent optional, never-filled lists
// therefore being std::optional<std::vector<T>>).
//
// Reading (Decode): a key matches its field exactly, else without regard to letter case; unknown
// keys are ignored; a missing key or null leaves the field; a value of the wrong kind leaves that
// field, the rest still decodes, and the first such error is returned. A list is read anew; a
// present record or nested record is read into (its other fields stay). An object parsed with
// ParseOptions::member_order is read member by member in the order of the text, so that of a
// key given twice, or in two letter cases, the later one wins and each one is checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/document.h"
#include "platform/json/parse.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"
#include "platform/result.h"

namespace platform::json {

enum class Presence {
  kOmitEmpty,   // left out when empty: "", false, 0, absent, absent or empty list
  kAlways,      // always written; absent as null
  kOmitAbsent,  // left out only when absent
};

// Declared rules of a field, not used by writing or reading.
struct Rules {
  bool required = false;
  // At most one of the next four is set.
  std::span<const std::string_view> one_of{};
  std::span<const std::int64_t> one_of_int{};
  std::string_view pattern{};
  std::string_view format{};
  std::optional<std::int64_t> minimum{};
  std::optional<std::int64_t> maximum{};
  std::optional<std::int64_t> multiple_of{};
  std::string_view path{};  // the failure path when it is not the bare key
};

template <class R, class M>
struct Field {
  using Record = R;
  using Member = M;

  std::string_view key;
  M R::*member;
  Presence presence = Presence::kOmitEmpty;
  Rules rules{};

  constexpr Field(std::string_view k, M R::*m) : key(k), member(m) {}

  constexpr Field Always() const { return WithPresence(Presence::kAlways); }
  constexpr Field OmitAbsent() const { return WithPresence(Presence::kOmitAbsent); }
  // For tables shared by records that differ only in when a field is left out.
  constexpr Field WithPresence(Presence p) const {
    Field f = *this;
    f.presence = p;
    return f;
  }
  constexpr Field Required() const { return With(&Rules::required, true); }
  constexpr Field OneOf(std::span<const std::string_view> v) const {
    return With(&Rules::one_of, v);
  }
  constexpr Field OneOf(std::span<const std::int64_t> v) const {
    return With(&Rules::one_of_int, v);
  }
  constexpr Field Pattern(std::string_view v) const { return With(&Rules::pattern, v); }
  constexpr Field Format(std::string_view v) const { return With(&Rules::format, v); }
  constexpr Field Minimum(std::int64_t v) const { return With(&Rules::minimum, Bound(v)); }
  constexpr Field Maximum(std::int64_t v) const { return With(&Rules::maximum, Bound(v)); }
  constexpr Field MultipleOf(std::int64_t v) const { return With(&Rules::multiple_of, Bound(v)); }
  constexpr Field Path(std::string_view v) const { return With(&Rules::path, v); }

  constexpr std::string_view Path() const { return rules.path.empty() ? key : rules.path; }

 private:
  using Bound = std::optional<std::int64_t>;
  template <class V>
  constexpr Field With(V Rules::*rule, V value) const {
    Field f = *this;
    f.rules.*rule = value;
    return f;
  }
};

template <class R, class M>
Field(std::string_view, M R::*) -> Field<R, M>;

template <class R>
struct RecordTraits {};

template <class R>
concept Record = requires {
  RecordTraits<R>::kFields;
};

template <Record R, class F>
constexpr void ForEachField(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, RecordTraits<R>::kFields);
}

template <class T>
struct Codec {};

template <class T>
concept HasCodec = requires(Writer& w, const T& t) {
  Codec<T>::Write(w, t);
};

// The state of one decoding: the path of the value being read and the first failure.
class DecodeState {
 public:
  void Fail(std::string_view detail);
  const std::optional<Error>& first() const { return first_; }
  // A value to read scalars of a Document into, so that their strings reuse one buffer.
  Value& scratch() { return scratch_; }

  // Descends into a member or an entry for the scope's lifetime.
  class Scope {
   public:
    Scope(DecodeState& state, std::string_view key);
    Scope(DecodeState& state, std::size_t index);
    ~Scope() { state_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DecodeState& state_;
  };

 private:
  // A member's key, or else an entry's index. The path is spelled out only for a failure.
  struct Step {
    std::string_view key;
    std::size_t index;
    bool is_index;
  };
  std::vector<Step> path_;
  std::optional<Error> first_;
  Value scratch_;
};

// The member of `object` named `key`, else one whose name differs only in letter case.
const Value* FindMember(const Value::Object& object, std::string_view key);

// Whether the member key `key` names the field `field_key`: exactly, or else (with `exact` false)
// without regard to letter case.
bool KeyMatches(std::string_view field_key, std::string_view key, bool exact);

// The value of each member of `order`, which `object` was read with; nullptr for an order that
// no longer fits the object.
std::vector<const Value*> MembersInOrder(const Value::Object& object,
                                         const Value::MemberOrder& order);

namespace detail {

template <class T>
constexpr bool NullIsError() {
  if constexpr (requires { Codec<T>::kNullIsError; }) {
    return Codec<T>::kNullIsError;
  } else {
    return false;
  }
}

template <class T>
bool IsAbsent(const T& v) {
  if constexpr (requires { Codec<T>::IsAbsent(v); }) {
    return Codec<T>::IsAbsent(v);
  } else {
    return false;
  }
}

// Reads a non-missing value; returns false when the value was refused as a whole (the target is
// then unchanged). Null leaves the target unless its codec refuses null.
template <class T>
bool ReadValue(const Value& v, T& out, DecodeState& state) {
  if (v.is_null() && !NullIsError<T>()) return true;
  if constexpr (requires { Codec<T>::ReadAt(v, out, state); }) {
    return Codec<T>::ReadAt(v, out, state);
  } else {
    Result<void> r = Codec<T>::Read(v, out);
    if (!r) state.Fail(r.error().message);
    return r.ok();
  }
}

// The same from a Document. Records, optional values, lists and any-JSON values are read from
// the nodes; every other codec reads the node's Value.
template <class T>
bool ReadValue(const Node& v, T& out, DecodeState& state) {
  if (v.is_null() && !NullIsError<T>()) return true;
  if constexpr (requires { Codec<T>::ReadAt(v, out, state); }) {
    return Codec<T>::ReadAt(v, out, state);
  } else {
    if (v.is_container()) return ReadValue(v.ToValue(), out, state);
    v.ToScalar(state.scratch());
    return ReadValue(state.scratch(), out, state);
  }
}

// What the codecs of records and lists ask of a value, from either source.
inline bool IsObject(const Value& v) { return v.get_if<Value::Object>() != nullptr; }
inline bool IsObject(const Node& v) { return v.is_object(); }
inline bool IsArray(const Value& v) { return v.get_if<Value::Array>() != nullptr; }
inline bool IsArray(const Node& v) { return v.is_array(); }
inline std::size_t EntryCount(const Value& v) { return v.get_if<Value::Array>()->size(); }
inline std::size_t EntryCount(const Node& v) { return v.size(); }
template <class F>
void ForEachEntry(const Value& v, F&& f) {
  for (const Value& entry : *v.get_if<Value::Array>()) f(entry);
}
template <class F>
void ForEachEntry(const Node& v, F&& f) {
  v.ForEachEntry(f);
}
// The value for a message on its kind: a node as its scalar, or its container left empty.
inline const Value& Shape(const Value& v, DecodeState&) { return v; }
inline const Value& Shape(const Node& v, DecodeState& state) {
  v.ToScalar(state.scratch());
  return state.scratch();
}

template <Record R>
void WriteFields(Writer& w, const R& r) {
  ForEachField<R>([&](const auto& f) {
    using F = std::decay_t<decltype(f)>;
    using M = typename F::Member;
    const M& m = r.*(f.member);
    if (f.presence == Presence::kOmitEmpty && Codec<M>::IsEmpty(m)) return;
    if (f.presence == Presence::kOmitAbsent && IsAbsent(m)) return;
    w.Key(f.key);
    Codec<M>::Write(w, m);
  });
}

// One member read in the order of the text: into the field of its exact name, else the first
// whose name differs only in letter case.
template <Record R>
void ReadMember(std::string_view key, const Value& v, R& r, DecodeState& state) {
  bool read = false;
  for (const bool exact : {true, false}) {
    ForEachField<R>([&](const auto& f) {
      if (read || !KeyMatches(f.key, key, exact)) return;
      read = true;
      DecodeState::Scope scope(state, f.key);
      ReadValue(v, r.*(f.member), state);
    });
    if (read) return;
  }
}

template <Record R>
void ReadFields(const Value& v, R& r, DecodeState& state) {
  const Value::Object& object = *v.get_if<Value::Object>();
  if (const Value::MemberOrder* order = v.member_order()) {
    const std::vector<const Value*> values = MembersInOrder(object, *order);
    if (!values.empty() || object.empty()) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        ReadMember(order->members[i].key, *values[i], r, state);
      }
      return;
    }
  }
  ForEachField<R>([&](const auto& f) {
    const Value* v = FindMember(object, f.key);
    if (v == nullptr) return;
    DecodeState::Scope scope(state, f.key);
    ReadValue(*v, r.*(f.member), state);
  });
}

template <Record R>
constexpr auto kFieldKeys = std::apply(
    [](const auto&... field) {
      return std::array<std::string_view, sizeof...(field)>{field.key...};
    },
    RecordTraits<R>::kFields);

template <Record R>
void ReadFields(const Node& v, R& r, DecodeState& state) {
  static const bool keys_fold_alike = AnyFoldAlike(kFieldKeys<R>);
  std::array<std::optional<Node>, kFieldKeys<R>.size()> chosen;
  v.MatchMembers(kFieldKeys<R>, keys_fold_alike, chosen);
  std::size_t i = 0;
  ForEachField<R>([&](const auto& f) {
    const std::optional<Node>& member = chosen[i++];
    if (!member) return;
    DecodeState::Scope scope(state, f.key);
    ReadValue(*member, r.*(f.member), state);
  });
}

std::string KindMismatch(const char* expected, const Value& got);
std::string OutOfRange(const Value& got, int bits, bool is_signed);

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

}  // namespace detail

template <Record R>
struct Codec<R> {
  static void Write(Writer& w, const R& r) {
    w.BeginObject();
    detail::WriteFields(w, r);
    w.EndObject();
  }
  static bool IsEmpty(const R&) { return false; }
  template <class S>
  static bool ReadAt(const S& v, R& r, DecodeState& state) {
    if (!detail::IsObject(v)) {
      state.Fail(detail::KindMismatch("an object", detail::Shape(v, state)));
      return false;
    }
    detail::ReadFields(v, r, state);
    return true;
  }
};

template <>
struct Codec<std::string> {
  static void Write(Writer& w, const std::string& s) { w.String(s); }
  static bool IsEmpty(const std::string& s) { return s.empty(); }
  static Result<void> Read(const Value& v, std::string& out);
};

template <>
struct Codec<bool> {
  static void Write(Writer& w, bool b) { w.Bool(b); }
  static bool IsEmpty(bool b) { return !b; }
  static Result<void> Read(const Value& v, bool& out);
};

template <>
struct Codec<double> {
  static void Write(Writer& w, double d) { w.Double(d); }
  static bool IsEmpty(double d) { return d == 0; }
  static Result<void> Read(const Value& v, double& out);
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct Codec<I> {
  static void Write(Writer& w, I i) {
    if constexpr (std::is_signed_v<I>) {
      w.Int(i);
    } else {
      w.Uint(i);
    }
  }
  static bool IsEmpty(I i) { return i == 0; }
  static Result<void> Read(const Value& v, I& out) {
    const auto* i = v.get_if<std::int64_t>();
    const auto* u = v.get_if<std::uint64_t>();
    if (i == nullptr && u == nullptr && !v.is_big_integer()) {
      return MakeError(detail::KindMismatch("an integer", v));
    }
    if (i != nullptr && std::in_range<I>(*i)) {
      out = static_cast<I>(*i);
      return {};
    }
    if (u != nullptr && std::in_range<I>(*u)) {
      out = static_cast<I>(*u);
      return {};
    }
    using L = std::numeric_limits<I>;
    return MakeError(detail::OutOfRange(v, L::digits + L::is_signed, L::is_signed));
  }
};

template <>
struct Codec<Value> {
  static void Write(Writer& w, const Value& v) { w.Write(v); }
  static bool IsEmpty(const Value& v) { return v.is_null(); }
  static bool IsAbsent(const Value& v) { return v.is_null(); }
  static Result<void> Read(const Value& v, Value& out) {
    out = v;
    return {};
  }
  static bool ReadAt(const Node& v, Value& out, DecodeState&) {
    out = v.ToValue();
    return true;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Write(Writer& w, const std::optional<T>& o) {
    if (o) {
      Codec<T>::Write(w, *o);
    } else {
      w.Null();
    }
  }
  // Like a pointer: a present value is written even when empty; a list also counts as empty
  // when it has no entries.
  static bool IsEmpty(const std::optional<T>& o) {
    if constexpr (detail::IsVector<T>::value) {
      return !o || o->empty();
    } else {
      return !o;
    }
  }
  static bool IsAbsent(const std::optional<T>& o) { return !o; }
  template <class S>
  static bool ReadAt(const S& v, std::optional<T>& out, DecodeState& state) {
    const bool had = out.has_value();
    if (!had) out.emplace();
    const bool took = detail::ReadValue(v, *out, state);
    if (!took && !had) out.reset();
    return took;
  }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
  static void Write(Writer& w, const std::vector<T, A>& list) {
    w.BeginArray();
    for (const T& e : list) Codec<T>::Write(w, e);
    w.EndArray();
  }
  static bool IsEmpty(const std::vector<T, A>& list) { return list.empty(); }
  // A list is read anew, as a whole; an entry of the wrong kind stays at its default.
  template <class S>
  static bool ReadAt(const S& v, std::vector<T, A>& out, DecodeState& state) {
    if (!detail::IsArray(v)) {
      state.Fail(detail::KindMismatch("an array", detail::Shape(v, state)));
      return false;
    }
    std::vector<T, A> items(detail::EntryCount(v));
    std::size_t i = 0;
    detail::ForEachEntry(v, [&](const auto& entry) {
      DecodeState::Scope scope(state, i);
      detail::ReadValue(entry, items[i++], state);
    });
    out = std::move(items);
    return true;
  }
};

template <HasCodec T>
std::string Encode(const T& v, int indent = 0) {
  Writer w(indent);
  Codec<T>::Write(w, v);
  return std::move(w).Take();
}

template <HasCodec T>
Result<void> Decode(const Value& v, T& out) {
  DecodeState state;
  detail::ReadValue(v, out, state);
  if (state.first()) return *state.first();
  return {};
}

namespace detail {

// Parses `text` and reads its root by `read(root, state)`: in place from a Document where the text
// allows, else from a parsed Value.
template <class Read>
Result<void> DecodeTextWith(std::string_view text, Read&& read) {
  DecodeState state;
  if (std::optional<Document> document = Document::Read(text)) {
    read(document->root(), state);
  } else {
    Result<Value> v = Parse(text);
    if (!v) return v.error();
    read(*v, state);
  }
  if (state.first()) return *state.first();
  return {};
}

}  // namespace detail

// Parse and Decode in one; a parse error leaves `out` unchanged. The text is read in place where
// it can be, with no Value built but for fields that keep any JSON.
template <HasCodec T>
Result<void> DecodeText(std::string_view text, T& out) {
  return detail::DecodeTextWith(
      text, [&](const auto& root, DecodeState& state) { detail::ReadValue(root, out, state); });
}

// DecodeText for a text that is to be one record. A member's `null` leaves its field as it was,
// but a whole text of `null` holds no record: the record's codec reads the root and refuses it.
// That refusal, and the parser's of an empty text, are of kind ErrorKind::kNoRecord.
template <Record R>
Result<void> DecodeRecordText(std::string_view text, R& out) {
  bool none = text.empty();
  Result<void> read = detail::DecodeTextWith(text, [&](const auto& root, DecodeState& state) {
    none = root.is_null();
    Codec<R>::ReadAt(root, out, state);
  });
  if (read || !none) return read;
  Error error = read.error();
  error.kind = ErrorKind::kNoRecord;
  return error;
}

}  // namespace platform::json
