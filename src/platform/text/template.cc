#include "platform/text/template.h"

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
  if (s == ".") return true;
  while (!s.empty()) {
    if (s.front() != '.') return false;
    s.remove_prefix(1);
    std::size_t n = 0;
    if (n >= s.size() || !IsIdentStart(s[n])) return false;
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    chain.emplace_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return !chain.empty();
}

std::string ChainText(const std::vector<std::string>& chain) {
  if (chain.empty()) return ".";
  std::string text;
  for (const std::string& part : chain) text += "." + part;
  return text;
}

}  // namespace

Value::Value(std::string text) : state_(std::move(text)) {}
Value::Value(std::string_view text) : state_(std::string(text)) {}
Value::Value(const char* text) : state_(std::string(text)) {}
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
      if (open.size() == 1) return MakeError("template: unexpected {{end}}");
      open.pop_back();
      continue;
    }
    Node node;
    std::string_view pipe = action;
    for (auto [word, kind] : {std::pair{std::string_view("with"), Node::Kind::kWith},
                              std::pair{std::string_view("range"), Node::Kind::kRange}}) {
      if (action.substr(0, word.size()) == word && action.size() > word.size() &&
          IsBlank(action[word.size()])) {
        node.kind = kind;
        pipe = TrimBlanks(action.substr(word.size()));
      }
    }
    if (node.kind == Node::Kind::kText) node.kind = Node::Kind::kPrint;
    if (!ParseChain(pipe, node.chain)) {
      return MakeError("template: unsupported action {{" + std::string(action) + "}}");
    }
    open.back()->push_back(std::move(node));
    if (open.back()->back().kind != Node::Kind::kPrint) open.push_back(&open.back()->back().body);
  }
  if (open.size() != 1) return MakeError("template: missing {{end}}");
  return Template(std::make_shared<const std::vector<Node>>(std::move(root)));
}

namespace {

Result<Value> Resolve(const Value& dot, const std::vector<std::string>& chain) {
  Value current = dot;
  for (const std::string& field : chain) {
    if (current.IsAbsent()) return Value();
    const Value::Map* map = current.AsMap();
    if (!map) return MakeError("template: can't evaluate field " + field + " in a non-map value");
    auto it = map->find(field);
    current = it == map->end() ? Value() : it->second;
  }
  return current;
}

}  // namespace

// Runs the nodes on `dot`, appending to `out`.
static Result<void> Run(const std::vector<Template::Node>& nodes, const Value& dot,
                        std::string& out) {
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
      if (value->Truthy()) {
        if (auto r = Run(node.body, *value, out); !r) return r;
      }
    } else if (const Value::List* list = value->AsList()) {
      for (const Value& item : *list) {
        if (auto r = Run(node.body, item, out); !r) return r;
      }
    } else if (const Value::Map* map = value->AsMap()) {
      for (const auto& entry : *map) {
        if (auto r = Run(node.body, entry.second, out); !r) return r;
      }
    } else if (!value->IsAbsent()) {
      return MakeError("template: range can't iterate over " + ChainText(node.chain));
    }
  }
  return {};
}

Result<std::string> Template::Execute(const Value& data) const {
  std::string out;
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
    // Match "{{" blanks "." identifier blanks "}}".
    std::size_t i = start + 2;
    while (i < source.size() && (source[i] == ' ' || source[i] == '\t')) ++i;
    std::size_t name_begin = i + 1, name_end = name_begin;
    bool ok = i < source.size() && source[i] == '.' && name_begin < source.size() &&
              IsIdentStart(source[name_begin]);
    if (ok) {
      while (name_end < source.size() && IsIdentChar(source[name_end])) ++name_end;
      i = name_end;
      while (i < source.size() && (source[i] == ' ' || source[i] == '\t')) ++i;
      ok = source.substr(i, 2) == "}}";
    }
    if (!ok) {
      out += source[start];
      pos = start + 1;
      continue;
    }
    auto it = fields.find(source.substr(name_begin, name_end - name_begin));
    out += it == fields.end() ? kNoValue : std::string_view(it->second);
    pos = i + 2;
  }
  if (pos < source.size()) out.append(source.substr(pos));
  return out;
}

}  // namespace platform::text
