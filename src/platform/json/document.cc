#include "platform/json/document.h"

#include <array>
#include <charconv>
#include <new>
#include <system_error>

#include "platform/unicode/fold.h"
#include "platform/unicode/utf8.h"

namespace platform::json {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  return ec == std::errc() && end == token.data() + token.size();
}

// The value of a number token, as Parse's reader sorts them: a negative integer into int64, any
// other integer into uint64, the rest (and integers too large for those) as a double.
Value NumberValue(std::string_view t) {
  const char* first = t.data();
  const char* last = first + t.size();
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

std::optional<Document> Document::Read(std::string_view text, int max_depth) {
  if (text.size() >= kNotPlain) return std::nullopt;
  try {
    Document document(text);
    // A guess from typical answers, so that the index rarely grows: a token per 16 bytes.
    document.tokens_.reserve(text.size() / 16 + 4);
    if (!document.Scan(max_depth)) return std::nullopt;
    document.tokens_.shrink_to_fit();
    return document;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool Document::Scan(int max_depth) {
  const std::string_view s = text_;
  const std::size_t n = s.size();
  std::vector<std::uint32_t> open;  // the open objects and arrays, innermost last
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < n && IsBlank(s[i])) ++i;
  };
  // After "{" or ",": a member's key and its colon.
  const auto key = [&] {
    skip_blanks();
    if (i == n || s[i] != '"' || !ScanString(i)) return false;
    skip_blanks();
    if (i == n || s[i] != ':') return false;
    ++i;
    return true;
  };
  bool want_value = true;
  while (true) {
    skip_blanks();
    if (want_value) {
      if (i == n) return false;
      const char c = s[i];
      want_value = false;
      if (c == '{' || c == '[') {
        if (open.size() >= static_cast<std::size_t>(max_depth)) return false;
        open.push_back(static_cast<std::uint32_t>(tokens_.size()));
        tokens_.push_back({static_cast<std::uint32_t>(i), 0});
        ++i;
        skip_blanks();
        if (i < n && s[i] == (c == '{' ? '}' : ']')) continue;  // empty: closed below
        if (c == '{' && !key()) return false;
        want_value = true;
      } else if (c == '"') {
        if (!ScanString(i)) return false;
      } else if (c == '-' || IsDigit(c)) {
        if (!ScanNumber(i)) return false;
      } else {
        const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        if (s.compare(i, word.size(), word) != 0) return false;
        tokens_.push_back({static_cast<std::uint32_t>(i), 0});
        i += word.size();
      }
      continue;
    }
    if (open.empty()) return i == n;
    if (i == n) return false;
    Token& container = tokens_[open.back()];
    const bool object = s[container.at] == '{';
    if (s[i] == ',') {
      ++i;
      if (object && !key()) return false;
      want_value = true;
    } else if (s[i] == (object ? '}' : ']')) {
      ++i;
      container.extra = static_cast<std::uint32_t>(tokens_.size());
      open.pop_back();
    } else {
      return false;
    }
  }
}

bool Document::ScanString(std::size_t& at) {
  const std::string_view s = text_;
  const std::size_t start = at + 1;
  std::uint32_t flags = 0;
  std::size_t i = start;
  while (true) {
    while (i < s.size() && kPlainByte[static_cast<unsigned char>(s[i])]) ++i;
    if (i == s.size()) return false;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') break;
    if (c < 0x20) return false;  // a control character must be escaped
    if (c == '\\') {
      flags = kNotPlain;
      if (i + 1 == s.size()) return false;
      const char e = s[i + 1];
      if (e == 'u') {
        if (detail::HexValue(s, i + 2) < 0) return false;
        i += 6;
      } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' ||
                 e == 'r' || e == 't') {
        i += 2;
      } else {
        return false;
      }
      continue;
    }
    const unicode::Decoded d = unicode::DecodeAt(s, i);
    if (!d.valid()) flags = kNotPlain;  // read as U+FFFD
    i += d.length;
  }
  tokens_.push_back(
      {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(i - start) | flags});
  at = i + 1;
  return true;
}

bool Document::ScanNumber(std::size_t& at) {
  const std::string_view s = text_;
  std::size_t i = at;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - from;
  };
  if (s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return false;
  }
  bool integer = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    integer = false;
    if (digits() == 0) return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    integer = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  const std::string_view token = s.substr(at, i - at);
  // Eighteen digits always fit 64 bits; anything else must at least fit a double.
  if ((!integer || token.size() > 18) && !Readable(token)) return false;
  tokens_.push_back({static_cast<std::uint32_t>(at), 0});
  at = i;
  return true;
}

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

std::size_t Node::size() const {
  std::size_t count = 0;
  ForEachEntry([&](const Node&) { ++count; });
  return count;
}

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
      out = NumberValue(rest.substr(0, rest.find_first_not_of("0123456789+-.eE")));
    }
  }
}

Value Node::ToValue() const {
  Value out;
  ToScalar(out);
  if (is_array()) {
    Value::Array& array = *out.get_if<Value::Array>();
    array.reserve(size());
    ForEachEntry([&](const Node& entry) { array.push_back(entry.ToValue()); });
  } else if (is_object()) {
    Value::Object& object = *out.get_if<Value::Object>();
    std::string key;
    for (std::uint32_t k = index_ + 1, end = End(); k < end; k = Node(document_, k + 1).End()) {
      Node(document_, k).AssignString(key);
      object.insert_or_assign(key, Node(document_, k + 1).ToValue());  // the last one wins
    }
  }
  return out;
}

std::string_view Node::KeyText(std::uint32_t key, std::string& scratch) const {
  const Node node(document_, key);
  if (node.IsPlain()) return node.Content();
  node.AssignString(scratch);
  return scratch;
}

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
      best_name.assign(name);
    }
    if (best) chosen[f] = Node(document_, *best + 1);
  }
}

bool AnyFoldAlike(std::span<const std::string_view> keys) {
  for (std::size_t a = 0; a < keys.size(); ++a) {
    for (std::size_t b = a + 1; b < keys.size(); ++b) {
      if (unicode::EqualFold(keys[a], keys[b])) return true;
    }
  }
  return false;
}

}  // namespace platform::json
