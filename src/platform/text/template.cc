/*
 * Renders texts in two separate ways. Template::Parse turns the source into a tree of nodes, and
 * Execute walks that tree with Run, which looks up each field chain through Resolve and passes a
 * narrower dot down into the bodies of with and range. Fill builds no tree: it copies the source
 * in one pass and swaps in plain strings, leaving what it does not recognise, where Parse would
 * report an error. Both print kNoValue for a missing field.
 */
#include "platform/text/template.h"

#include <optional>
#include <utility>

namespace platform::text {

namespace {

constexpr std::string_view kNoValue = "<no value>";

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "." gives an empty chain, ".A.B" gives {A, B}; anything else is no chain.
bool ParseChain(std::string_view s, std::vector<std::string>& chain) {
  // The chain stays empty for ".", and Resolve then gives back the dot itself.
  if (s == ".") return true;
  while (!s.empty()) {
    if (s.front() != '.') return false;
    s.remove_prefix(1);
    // After a dot a name must follow, so ".A." and "..A" are refused, as is a name that starts
    // with a digit.
    if (s.empty() || !IsIdentStart(s.front())) return false;
    std::size_t n = 1;
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    chain.emplace_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  // An empty text skips the loop and fails here, which makes "{{}}" an unsupported action.
  return !chain.empty();
}

std::string ChainText(const std::vector<std::string>& chain) {
  if (chain.empty()) return ".";
  std::string text;
  for (const std::string& part : chain) text += "." + part;
  return text;
}

// What follows `word` and a blank at the start of `action`, trimmed; nullopt without that word.
std::optional<std::string_view> AfterKeyword(std::string_view action, std::string_view word) {
  // The size is compared before the character after the word is read. A bare "with" or a longer
  // word such as "without" is no keyword; it goes on to ParseChain, which refuses it for the
  // missing dot.
  if (!action.starts_with(word) || action.size() == word.size() || !IsBlank(action[word.size()])) {
    return std::nullopt;
  }
  return TrimBlanks(action.substr(word.size()));
}

// The name of the "{{.Name}}" placeholder at `start` (blanks and tabs inside the braces allowed)
// and the position after its "}}"; nullopt when no placeholder starts there.
std::optional<std::pair<std::string_view, std::size_t>> PlaceholderAt(std::string_view source,
                                                                      std::size_t start) {
  const auto skip_blanks = [&](std::size_t i) {
    while (i < source.size() && (source[i] == ' ' || source[i] == '\t')) ++i;
    return i;
  };
  std::size_t i = skip_blanks(start + 2);
  // Two characters are needed here, the dot and the first of the name, so a lone "." at the end of
  // the source is no placeholder.
  if (i + 1 >= source.size() || source[i] != '.' || !IsIdentStart(source[i + 1])) {
    return std::nullopt;
  }
  const std::size_t name_begin = ++i;
  while (i < source.size() && IsIdentChar(source[i])) ++i;
  const std::string_view name = source.substr(name_begin, i - name_begin);
  i = skip_blanks(i);
  // A name ends at the first character that cannot belong to it, so "{{.A.B}}" stops at the second
  // dot and is no placeholder. Near the end of the source substr gives a shorter text, which
  // compares unequal.
  if (source.substr(i, 2) != "}}") return std::nullopt;
  return std::pair{name, i + 2};
}

}  // namespace

Value::Value(std::string text) : state_(std::move(text)) {}
Value::Value(std::string_view text) : state_(std::string(text)) {}
Value::Value(const char* text) : state_(std::string(text)) {}
// The list moves into shared, constant storage, so copying a Value that holds it copies a pointer
// and not the elements.
Value::Value(List list) : state_(std::make_shared<const List>(std::move(list))) {}
Value::Value(Map map) : state_(std::make_shared<const Map>(std::move(map))) {}

const std::string* Value::Text() const { return std::get_if<std::string>(&state_); }
const bool* Value::Bool() const { return std::get_if<bool>(&state_); }
const Value::List* Value::AsList() const {
  auto* p = std::get_if<std::shared_ptr<const List>>(&state_);
  return p ? p->get() : nullptr;
}
const Value::Map* Value::AsMap() const {
  auto* p = std::get_if<std::shared_ptr<const Map>>(&state_);
  return p ? p->get() : nullptr;
}

bool Value::Truthy() const {
  if (const auto* t = Text()) return !t->empty();
  if (const auto* b = Bool()) return *b;
  if (const auto* l = AsList()) return !l->empty();
  if (const auto* m = AsMap()) return !m->empty();
  return false;
}

std::string Value::Print() const {
  if (const auto* t = Text()) return *t;
  if (const auto* b = Bool()) return *b ? "true" : "false";
  std::string out;
  if (const auto* l = AsList()) {
    out = "[";
    for (std::size_t i = 0; i < l->size(); ++i) out += (i ? " " : "") + (*l)[i].Print();
    return out + "]";
  }
  if (const auto* m = AsMap()) {
    out = "map[";
    bool first = true;
    for (const auto& [key, value] : *m) {
      out += (first ? "" : " ") + key + ":" + value.Print();
      first = false;
    }
    return out + "]";
  }
  return std::string(kNoValue);
}

// One step of a parsed template. The bodies nest by value, so the root vector owns the whole tree.
// Parse fills a text node by position, which ties it to the order of `kind` and `text`.
struct Template::Node {
  enum class Kind { kText, kPrint, kWith, kRange };
  Kind kind = Kind::kText;
  std::string text;                // kText
  std::vector<std::string> chain;  // the field chain of the other kinds
  std::vector<Node> body;          // kWith, kRange
};

Result<Template> Template::Parse(std::string_view source) {
  std::vector<Node> root;
  // The open blocks: each entry is the body being filled.
  std::vector<std::vector<Node>*> open{&root};
  std::size_t pos = 0;
  while (pos < source.size()) {
    const std::size_t start = source.find("{{", pos);
    // Plain text comes before the next action, or up to the end when there is none. In "Hi
    // {{.Name}}" `start` is 3, so "Hi " becomes a text node; `close` is then 10, the action is
    // ".Name" and `pos` moves to 12.
    if (start != pos) {
      const std::size_t end = start == std::string_view::npos ? source.size() : start;
      open.back()->push_back(Node{Node::Kind::kText, std::string(source.substr(pos, end - pos))});
      if (start == std::string_view::npos) break;
    }
    const std::size_t close = source.find("}}", start + 2);
    if (close == std::string_view::npos) return MakeError("template: unclosed action");
    const std::string_view action = TrimBlanks(source.substr(start + 2, close - start - 2));
    pos = close + 2;

    if (action == "end") {
      // The first entry is the root, which no {{end}} may close; popping it would leave `open`
      // empty for the next back().
      if (open.size() == 1) return MakeError("template: unexpected {{end}}");
      open.pop_back();
      continue;
    }
    Node node{.kind = Node::Kind::kPrint};
    std::string_view pipe = action;
    if (auto with = AfterKeyword(action, "with")) {
      node.kind = Node::Kind::kWith;
      pipe = *with;
    } else if (auto range = AfterKeyword(action, "range")) {
      node.kind = Node::Kind::kRange;
      pipe = *range;
    }
    if (!ParseChain(pipe, node.chain)) {
      return MakeError("template: unsupported action {{" + std::string(action) + "}}");
    }
    open.back()->push_back(std::move(node));
    // The pointer goes to the body inside the node just stored, not to the local one moved from.
    // It stays valid while the block is open, because only the innermost body grows: the vector
    // that holds this node gets no further push_back until {{end}} pops the entry.
    if (open.back()->back().kind != Node::Kind::kPrint) open.push_back(&open.back()->back().body);
  }
  if (open.size() != 1) return MakeError("template: missing {{end}}");
  return Template(std::make_shared<const std::vector<Node>>(std::move(root)));
}

namespace {

Result<Value> Resolve(const Value& dot, const std::vector<std::string>& chain) {
  Value current = dot;
  for (const std::string& field : chain) {
    // A chain that runs into an absent value ends quietly: with no "B" in the map A, ".A.B.C" is
    // absent and no error. A text, bool or list in the way is an error.
    if (current.IsAbsent()) return Value();
    const Value::Map* map = current.AsMap();
    if (!map) return MakeError("template: can't evaluate field " + field + " in a non-map value");
    auto it = map->find(field);
    // The conditional copies the found value before the assignment lets go of the map that `it`
    // points into.
    current = it == map->end() ? Value() : it->second;
  }
  return current;
}

// Runs the nodes on `dot`, appending to `out`.
Result<void> Run(const std::vector<Template::Node>& nodes, const Value& dot, std::string& out) {
  using Kind = Template::Node::Kind;
  for (const Template::Node& node : nodes) {
    if (node.kind == Kind::kText) {
      out += node.text;
      continue;
    }
    Result<Value> value = Resolve(dot, node.chain);
    if (!value) return value.error();
    if (node.kind == Kind::kPrint) {
      out += value->Print();
    } else if (node.kind == Kind::kWith) {
      // A falsy value skips the body; otherwise the value itself becomes the dot inside it.
      if (value->Truthy()) {
        if (auto r = Run(node.body, *value, out); !r) return r;
      }
    } else if (const Value::List* list = value->AsList()) {
      for (const Value& item : *list) {
        if (auto r = Run(node.body, item, out); !r) return r;
      }
    } else if (const Value::Map* map = value->AsMap()) {
      // Entries come in key order, and the body sees only the value, not the key.
      for (const auto& entry : *map) {
        if (auto r = Run(node.body, entry.second, out); !r) return r;
      }
    } else if (!value->IsAbsent()) {
      // An absent value ranges over nothing, like an empty list; a text or a bool is an error.
      return MakeError("template: range can't iterate over " + ChainText(node.chain));
    }
  }
  return {};
}

}  // namespace

Result<std::string> Template::Execute(const Value& data) const {
  std::string out;
  // Run may have appended part of the output before it failed; that part is dropped with `out`.
  if (auto r = Run(*nodes_, data, out); !r) return r.error();
  return out;
}

std::string Fill(std::string_view source, const Fields& fields) {
  std::string out;
  out.reserve(source.size());
  std::size_t pos = 0;
  while (pos < source.size()) {
    const std::size_t start = source.find("{{", pos);
    if (start == std::string_view::npos) break;
    out.append(source.substr(pos, start - pos));
    const auto placeholder = PlaceholderAt(source, start);
    if (!placeholder) {
      // Only one brace is copied, so that the next search can start at the second. In "{{{.Name}}"
      // no placeholder starts at 0, but one starts at 1, and the result is "{" followed by the
      // field.
      out += source[start];
      pos = start + 1;
      continue;
    }
    const auto& [name, end] = *placeholder;
    auto it = fields.find(name);
    out += it == fields.end() ? kNoValue : std::string_view(it->second);
    pos = end;
  }
  // Copies the tail after the last "{{", or the whole source when it holds none.
  if (pos < source.size()) out.append(source.substr(pos));
  return out;
}

}  // namespace platform::text
