// A JSON text read once for its shape alone: where each token stands, and where each object or
// array ends. No value is built; a reader walks the nodes and takes each value straight from the
// text, so that decoding a large answer into records costs little more than the records.
//
// A Document is only made of text that Parse reads without a repair the walk cannot mirror
// (see Document::Read); for anything else the caller parses: Parse then also says what is wrong.
// Its values are those Parse gives: invalid UTF-8 and lone surrogate escapes read as U+FFFD,
// integers stay exact, repeated keys leave the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/parse.h"
#include "platform/json/value.h"

namespace platform::json {

class Document;

// One value of a Document. Cheap to copy; valid while its Document lives.
class Node {
 public:
  bool is_null() const { return first() == 'n'; }
  bool is_string() const { return first() == '"'; }
  bool is_array() const { return first() == '['; }
  bool is_object() const { return first() == '{'; }
  bool is_container() const { return is_array() || is_object(); }

  // The text of a string, unescaped and repaired, replacing what `out` held.
  void AssignString(std::string& out) const;

  // The value as Parse gives it, its members and entries included.
  Value ToValue() const;
  // The same for a scalar, put into `out` (which keeps its string's buffer where it can); an
  // object or array gives an empty one, for messages that name the kind alone.
  void ToScalar(Value& out) const;

  // The entries of an array, in order.
  std::size_t size() const;
  template <class F>
  void ForEachEntry(F&& f) const;

  // For an object whose members are to fill fields of the given keys: for each key, the value
  // that the key reads, by the rules of the record codec (exactly the key, the last of repeats;
  // else the member whose key differs only in letter case, the least in byte order). `chosen` has
  // one place per key: the member's value, or nullopt. `keys_fold_alike` tells whether two of the
  // keys are equal but for letter case.
  void MatchMembers(std::span<const std::string_view> keys, bool keys_fold_alike,
                    std::span<std::optional<Node>> chosen) const;

 private:
  friend class Document;
  Node(const Document* document, std::uint32_t index) : document_(document), index_(index) {}
  char first() const;
  std::string_view Content() const;  // of a string: between its quotes, as written
  bool IsPlain() const;              // of a string: its content is its text
  std::uint32_t End() const;         // the node after this one and all it holds
  std::string_view KeyText(std::uint32_t key, std::string& scratch) const;

  const Document* document_;
  std::uint32_t index_;
};

// Where a text stops being JSON, as the parser reads it, in the fewest bytes that make the
// parser stop there for the same reason: `context` leaves it where the text does (the open
// objects and arrays and what it expects next), then the pieces of the text in `kept`, in order,
// from the token it stops in: a long string or number in it loses its middle, which the parser
// would only copy. The parser's place in that text maps back to the text through `kept`.
struct Fault {
  struct Piece {
    std::size_t at, size;
  };
  std::string context;
  std::vector<Piece> kept;
};

namespace detail {
// How a long run of digits loses its middle: a run of more than `longest` keeps its first and
// last `keep` digits alone (`keep` at most half of `longest`).
struct DigitCut {
  std::size_t longest, keep;
};
// The pieces of `s` from `from` to `to` that stay when each long run of digits in it loses its
// middle, in order; the last one ends at `to`. A cut falls between two digits, so each piece is
// whole characters.
std::vector<Fault::Piece> KeptDigits(std::string_view s, std::size_t from, std::size_t to,
                                     DigitCut cut);
}  // namespace detail

struct ScanOptions {
  // The text is one value; else its first one, and what follows that is not read.
  bool whole = true;
  int max_depth = kMaxDepth;
  // Index the text as a Document where it is plain JSON.
  bool index = true;
};

// What one reading of a text for its shape found: its Document, when one was asked for and the
// text is plain JSON; where it stops being JSON; or neither, for JSON that Parse reads only after
// rewriting it (see Document::Read).
struct Scanned;
Scanned Scan(std::string_view text, const ScanOptions& options = {});

class Document {
 public:
  // The document of `text`, or nullopt where Parse would refuse the text or would read it only
  // after rewriting it: not JSON, nested deeper than `max_depth`, a number beyond the range of a
  // double, a byte order mark, or a text of 2 GiB or more.
  static std::optional<Document> Read(std::string_view text, int max_depth = kMaxDepth);

  Node root() const { return Node(this, 0); }

 private:
  friend class Node;
  friend class Scanner;
  struct Token {
    std::uint32_t at;  // where the token starts in the text
    // An object or array: the index of the token after it and all it holds. A string: its
    // content's length, with kNotPlain set when escapes or invalid bytes make its text differ.
    // Otherwise 0.
    std::uint32_t extra;
  };
  static constexpr std::uint32_t kNotPlain = 1u << 31;

  explicit Document(std::string_view text) : text_(text) {}

  std::string_view text_;
  std::vector<Token> tokens_;
};

struct Scanned {
  std::optional<Document> document;
  std::optional<Fault> fault;
};

// Whether two of `keys` are equal without regard to letter case.
bool AnyFoldAlike(std::span<const std::string_view> keys);

template <class F>
void Node::ForEachEntry(F&& f) const {
  for (std::uint32_t i = index_ + 1, end = End(); i < end; i = Node(document_, i).End()) {
    f(Node(document_, i));
  }
}

inline char Node::first() const { return document_->text_[document_->tokens_[index_].at]; }

inline std::uint32_t Node::End() const {
  return is_container() ? document_->tokens_[index_].extra : index_ + 1;
}

}  // namespace platform::json
