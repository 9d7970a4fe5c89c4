/*
 * Indexes JSON text in one pass and reads values straight from that index. Scanner::Run checks the
 * grammar token by token with LexString and LexNumber, and records where each token starts; Node
 * then finds strings, numbers and members by going back to the text through those tokens. Text
 * that is well formed but that the index cannot stand for, such as a number beyond a double,
 * yields neither a fault nor a Document and is left to the parser. The decoding functions do no
 * checks of their own, so they may run only on text that the scan has accepted.
 */
#include "platform/json/document.h"

#include <array>
#include <charconv>
#include <new>
#include <system_error>

#include "platform/json/scanner.h"
#include "platform/unicode/fold.h"
#include "platform/unicode/utf8.h"

namespace platform::json {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that a string holds as they stand: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x80; ++b) plain[b] = b != '"' && b != '\\';
  return plain;
}();

// Whether a number token that is no short integer can be read: Parse refuses numbers beyond a
// double only after rewriting them, which the walk leaves to Parse.
bool Readable(std::string_view token) {
  double d = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
  // Out of range is an error here, so "1e999" is not readable although its grammar is right.
  return ec == std::errc() && end == token.data() + token.size();
}

// The value of a number token, as Parse's reader sorts them: a negative integer into int64, any
// other integer into uint64, the rest (and integers too large for those) as a double.
Value NumberValue(std::string_view t) {
  const char* first = t.data();
  const char* last = first + t.size();
  // An integer too large for its 64-bit type falls through to the double below:
  // "18446744073709551615" still fits uint64, one more does not.
  if (IsIntegerText(t)) {
    if (t.front() == '-') {
      std::int64_t i = 0;
      if (const auto [end, ec] = std::from_chars(first, last, i);
          ec == std::errc() && end == last) {
        return Value(i);
      }
    } else {
      std::uint64_t u = 0;
      if (const auto [end, ec] = std::from_chars(first, last, u);
          ec == std::errc() && end == last) {
        return Value(u);
      }
    }
  }
  double d = 0;
  std::from_chars(first, last, d);  // Document::Read made sure it reads
  return detail::FractionalNumber(d, std::string(t));
}

// Appends the text of a string's `content`: escapes resolved, a lone surrogate escape and each
// byte outside valid UTF-8 as U+FFFD.
void AppendText(std::string& out, std::string_view content) {
  constexpr std::int32_t kReplacement = 0xFFFD;
  std::size_t i = 0;
  // Each turn copies a run of plain bytes at once, then deals with the one character or escape
  // that ended it.
  while (i < content.size()) {
    std::size_t plain = i;
    while (plain < content.size() && kPlainByte[static_cast<unsigned char>(content[plain])]) {
      ++plain;
    }
    out.append(content, i, plain - i);
    i = plain;
    if (i == content.size()) break;
    if (content[i] != '\\') {
      const unicode::Decoded d = unicode::DecodeAt(content, i);
      if (d.valid()) {
        out.append(content, i, d.length);
      } else {
        unicode::AppendUtf8(out, kReplacement);
      }
      i += d.length;
      continue;
    }
    const char e = content[i + 1];
    i += 2;
    switch (e) {
      case 'b':
        out += '\b';
        continue;
      case 'f':
        out += '\f';
        continue;
      case 'n':
        out += '\n';
        continue;
      case 'r':
        out += '\r';
        continue;
      case 't':
        out += '\t';
        continue;
      case 'u':
        break;
      default:  // '"', '\\', '/'
        out += e;
        continue;
    }
    std::int32_t unit = detail::HexValue(content, i);
    i += 4;
    if (unit >= 0xD800 && unit <= 0xDBFF && content.compare(i, 2, "\\u") == 0) {
      const int low = detail::HexValue(content, i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 6;
      }
    }
    unicode::AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
}

}  // namespace

namespace detail {

// `at` is the opening quote. On success `end` is the closing quote; on a refusal it is where
// reading stopped, the text's size for a string left open. `plain` is cleared when the content
// cannot be taken byte for byte, so that readers know to decode it.
Lexed LexString(std::string_view s, std::size_t at, std::size_t from) {
  Lexed out;
  std::size_t i = at + 1;
  while (true) {
    const std::size_t run = i;
    while (i < s.size() && kPlainByte[static_cast<unsigned char>(s[i])]) ++i;
    // The boundary is the first place at or after `from` that splits neither an escape nor a
    // multibyte character. With `"ab\ncd"` and from 4, the "n" of the escape, the first run ends
    // at 3, too early; the next starts at 5, which becomes the boundary.
    if (out.boundary == kNone && from <= i) out.boundary = std::max(from, run);
    out.end = i;
    if (i == s.size()) return out;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      out.ok = true;
      return out;
    }
    if (c < 0x20) return out;  // a control character must be escaped
    if (c == '\\') {
      out.plain = false;
      const char e = i + 1 < s.size() ? s[i + 1] : '\0';
      if (e == 'u' && detail::HexValue(s, i + 2) >= 0) {
        i += 6;
      } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' ||
                 e == 'r' || e == 't') {
        i += 2;
      } else {
        out.end = i + 1;
        return out;
      }
      continue;
    }
    const unicode::Decoded d = unicode::DecodeAt(s, i);
    // Invalid UTF-8 is not refused, only marked as needing decoding.
    if (!d.valid()) out.plain = false;  // read as U+FFFD
    i += d.length;
  }
}

// Reads the longest number the grammar allows from `at`, which must lie within the text. What
// follows is the caller's to judge: "01" reads as "0", and the scanner then refuses the "1". On a
// refusal `end` is where a digit was missing.
Lexed LexNumber(std::string_view s, std::size_t at) {
  Lexed out;
  std::size_t i = at;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - from;
  };
  const auto refused = [&] {
    out.end = i;
    return out;
  };
  if (s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return refused();
  }
  bool integer = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    integer = false;
    if (digits() == 0) return refused();
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    integer = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return refused();
  }
  out.end = i;
  out.ok = true;
  // Eighteen digits always fit 64 bits; anything else must at least fit a double.
  const std::string_view token = s.substr(at, i - at);
  // ok and readable differ: a number may be right in grammar yet beyond a double, and then the
  // scanner gives up the index rather than report a fault.
  out.readable = (integer && token.size() <= 18) || Readable(token);
  return out;
}

}  // namespace detail

// A state machine: `want` says what may come next, and open_ holds the containers not yet closed.
// For [1,{"a":2}] the tokens are "[", 1, "{", "a" and 2, at 0 to 4; closing either container
// stores 5 in its extra, one past its last token, which lets a reader skip it whole.
Scanned Scanner::Run() {
  const std::size_t n = s_.size();
  std::size_t i = 0;
  // The parser skips a byte order mark at the very start; the Document has no place for it.
  if (s_.starts_with("\xEF\xBB\xBF")) {
    i = 3;
    rewritten_ = true;
  }
  Want want = Want::kValue;
  const auto close = [&] {
    if (options_.index) document_.tokens_[open_.back().token].extra = Tokens();
    open_.pop_back();
    ++i;
    want = AfterValue();
  };
  // Each turn reads one token, or refuses it.
  while (want != Want::kEnd || options_.whole) {
    while (i < n && IsBlank(s_[i])) ++i;
    const std::size_t at = i;
    // A NUL byte in the text looks the same as the end, hence the tests of i against n below.
    const char c = i < n ? s_[i] : '\0';
    switch (want) {
      // kEntry and kMember hold only just after the opening bracket, where it may close at once.
      // After a comma kValue or kKey is wanted instead, so "[1,]" and "{"a":1,}" are refused.
      case Want::kEntry:
        if (c == ']') {
          close();
          continue;
        }
        [[fallthrough]];
      case Want::kValue:
        if (i == n) return {.fault = FaultAt(at, want)};
        if (c == '{' || c == '[') {
          // Tested before the push, so max_depth containers may be open at once and the next is
          // refused.
          if (open_.size() >= static_cast<std::size_t>(options_.max_depth)) {
            return {.fault = FaultAt(at, want)};
          }
          // Tokens() is taken before Push, so that the entry in open_ refers to the container's
          // own token, whose extra is filled in on closing.
          open_.push_back({c, Tokens()});
          Push(at);
          ++i;
          want = c == '{' ? Want::kMember : Want::kEntry;
          continue;
        }
        if (c == '"') {
          if (!String(i)) return {.fault = FaultAt(at, want)};
        } else if (c == '-' || detail::IsDigit(c)) {
          const detail::Lexed number = detail::LexNumber(s_, at);
          if (!number.ok) return {.fault = FaultAt(at, want)};
          rewritten_ = rewritten_ || !number.readable;
          Push(at);
          i = number.end;
        } else {
          // Any other character is compared with "null" too, and so refused.
          const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
          if (s_.compare(at, word.size(), word) != 0) return {.fault = FaultAt(at, want)};
          Push(at);
          i += word.size();
        }
        want = AfterValue();
        continue;
      case Want::kMember:
        if (c == '}') {
          close();
          continue;
        }
        [[fallthrough]];
      case Want::kKey:
        if (c != '"' || !String(i)) return {.fault = FaultAt(at, want)};
        want = Want::kColon;
        continue;
      case Want::kColon:
        if (i == n || c != ':') return {.fault = FaultAt(at, want)};
        ++i;
        want = Want::kValue;
        continue;
      case Want::kMore:
        if (i < n && c == ',') {
          ++i;
          want = open_.back().kind == '{' ? Want::kKey : Want::kValue;
          continue;
        }
        if (i < n && c == (open_.back().kind == '{' ? '}' : ']')) {
          close();
          continue;
        }
        return {.fault = FaultAt(at, want)};
      case Want::kEnd:
        if (i != n) return {.fault = FaultAt(at, want)};
        break;
    }
    break;
  }
  // Neither a document nor a fault: the text passed, but no index is wanted or none can stand for
  // it.
  if (!options_.index || rewritten_) return {};
  document_.tokens_.shrink_to_fit();
  return {.document = std::move(document_)};
}

Scanned Scan(std::string_view text, const ScanOptions& options) {
  try {
    return Scanner(text, options).Run();
  } catch (const std::bad_alloc&) {
    return {};  // no index: the parser reads it, and says when memory runs out
  }
}

// None is no proof of malformed text: it also comes back for text the index cannot stand for, and
// when memory runs out.
std::optional<Document> Document::Read(std::string_view text, int max_depth) {
  return Scan(text, {.max_depth = max_depth}).document;
}

// Only for a string's token, whose extra holds the length between the quotes and the kNotPlain
// flag; a container's extra is an end index instead. The result is a view into the document's
// text, escapes unresolved.
std::string_view Node::Content() const {
  const Document::Token& token = document_->tokens_[index_];
  return document_->text_.substr(token.at + 1, token.extra & ~Document::kNotPlain);
}

bool Node::IsPlain() const { return (document_->tokens_[index_].extra & Document::kNotPlain) == 0; }

void Node::AssignString(std::string& out) const {
  if (IsPlain()) {
    out.assign(Content());
    return;
  }
  out.clear();
  AppendText(out, Content());
}

// Counted by a walk over the entries on each call, so keep it out of loop conditions.
std::size_t Node::size() const {
  std::size_t count = 0;
  ForEachEntry([&](const Node&) { ++count; });
  return count;
}

// Containers come out empty here; ToValue fills them.
void Node::ToScalar(Value& out) const {
  switch (first()) {
    case 'n':
      out = Value();
      return;
    case 't':
      out = Value(true);
      return;
    case 'f':
      out = Value(false);
      return;
    case '"':
      // A string already in `out` is written over in place, which can spare an allocation.
      if (std::string* text = out.get_if<std::string>()) {
        AssignString(*text);
      } else {
        std::string fresh;
        AssignString(fresh);
        out = Value(std::move(fresh));
      }
      return;
    case '[':
      out = Value(Value::Array());
      return;
    case '{':
      out = Value(Value::Object());
      return;
    default: {
      const std::string_view rest = document_->text_.substr(document_->tokens_[index_].at);
      // A number's token keeps no length. The scan has accepted the text, so the number ends at
      // the first character that cannot belong to one.
      out = NumberValue(rest.substr(0, rest.find_first_not_of("0123456789+-.eE")));
    }
  }
}

Value Node::ToValue() const {
  Value out;
  ToScalar(out);
  if (is_array()) {
    Value::Array& array = *out.get_if<Value::Array>();
    // The entries are walked twice, once to count and once to convert. The recursion goes no
    // deeper than the max_depth the scan allowed.
    array.reserve(size());
    ForEachEntry([&](const Node& entry) { array.push_back(entry.ToValue()); });
  } else if (is_object()) {
    Value::Object& object = *out.get_if<Value::Object>();
    std::string key;
    // Keys and values alternate, and the next key stands where the value ends. In
    // {"a":[1,2],"b":3} the key "a" is token 1 and its array token 2, ending at 5, where "b" is.
    for (std::uint32_t k = index_ + 1, end = End(); k < end; k = Node(document_, k + 1).End()) {
      Node(document_, k).AssignString(key);
      object.insert_or_assign(key, Node(document_, k + 1).ToValue());  // the last one wins
    }
  }
  return out;
}

// The view lies in the document for a plain key, else in `scratch`, where it lasts only until the
// next call with the same scratch.
std::string_view Node::KeyText(std::uint32_t key, std::string& scratch) const {
  const Node node(document_, key);
  if (node.IsPlain()) return node.Content();
  node.AssignString(scratch);
  return scratch;
}

// Finds the member for each of `keys` and puts its value at the same index of `chosen`, which must
// be at least as long. Exact names go first, a repeat replacing the one before; only fields still
// without a member are then matched by letter case.
void Node::MatchMembers(std::span<const std::string_view> keys, bool keys_fold_alike,
                        std::span<std::optional<Node>> chosen) const {
  std::fill(chosen.begin(), chosen.end(), std::nullopt);
  // The keys that name no field exactly: the only ones left to match a field by letter case,
  // unless two fields' keys differ only in case.
  std::vector<std::uint32_t> others;
  std::string scratch;
  bool missing = false;
  for (std::uint32_t k = index_ + 1, end = End(); k < end; k = Node(document_, k + 1).End()) {
    const std::string_view name = KeyText(k, scratch);
    bool named = false;
    for (std::size_t f = 0; f < keys.size(); ++f) {
      if (keys[f] == name) {
        chosen[f] = Node(document_, k + 1);
        named = true;
      }
    }
    // When two keys differ only in case, an exactly named member may serve the other as well: with
    // fields "id" and "ID" and the one member "id", both get its value.
    if (!named || keys_fold_alike) others.push_back(k);
  }
  for (const std::optional<Node>& c : chosen) missing = missing || !c;
  if (!missing || others.empty()) return;
  std::string best_name;
  for (std::size_t f = 0; f < keys.size(); ++f) {
    if (chosen[f]) continue;
    std::optional<std::uint32_t> best;
    for (const std::uint32_t k : others) {
      const std::string_view name = KeyText(k, scratch);
      if (!unicode::EqualFold(keys[f], name)) continue;
      // Of several, the least in byte order; of repeats of one key, the last.
      if (best && std::string_view(best_name) < name) continue;
      best = k;
      // Copied, because `name` may lie in scratch, which the next KeyText overwrites. For the
      // field "id", the members "Id" and "ID" give "ID", the lesser in byte order, whichever comes
      // first.
      best_name.assign(name);
    }
    if (best) chosen[f] = Node(document_, *best + 1);
  }
}

// Compares each pair of keys once, at a cost that grows with the square of their number. The
// answer is what MatchMembers needs as keys_fold_alike: a wrong false there would leave a field
// without the member that its twin matched exactly.
bool AnyFoldAlike(std::span<const std::string_view> keys) {
  for (std::size_t a = 0; a < keys.size(); ++a) {
    for (std::size_t b = a + 1; b < keys.size(); ++b) {
      if (unicode::EqualFold(keys[a], keys[b])) return true;
    }
  }
  return false;
}

}  // namespace platform::json
