// Translation catalogues carried inside the executable as ready tables. The build writes them
// from their JSON sources (cmake/assets.cmake); a run reads them in place, without unpacking or
// parsing anything.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::assets {

// A stretch of a catalogue's text. Offsets in place of pointers leave the tables nothing to
// relocate when the program starts.
struct Piece {
  std::uint32_t offset;
  std::uint32_t size;
};

// One entry of a catalogue: where its id and its translation sit in the catalogue's text.
struct Entry {
  Piece id;
  Piece translation;
};

struct Text {
  std::string_view id;
  std::string_view translation;
};

// A view of one catalogue as the build leaves it: ids unique and in byte order, no translation
// empty.
class Catalogue {
 public:
  constexpr Catalogue() = default;
  constexpr Catalogue(std::string_view text, std::span<const Entry> entries)
      : text_(text), entries_(entries) {}

  std::size_t size() const { return entries_.size(); }
  Text operator[](std::size_t index) const;
  // The translation of `id`; "" when the catalogue lacks it.
  std::string_view Find(std::string_view id) const;
  // Whether both view the same table.
  bool SameAs(const Catalogue& other) const {
    return text_.data() == other.text_.data() && entries_.data() == other.entries_.data();
  }

 private:
  std::string_view Of(Piece piece) const { return text_.substr(piece.offset, piece.size); }

  std::string_view text_;
  std::span<const Entry> entries_;
};

// One embedded catalogue file: its asset path (parts separated by "/") and its table.
struct File {
  std::string_view path;
  Catalogue catalogue;
};

// A fixed table from asset path to catalogue. Paths match exactly, letter case included.
class Table {
 public:
  constexpr explicit Table(std::span<const File> files) : files_(files) {}

  // The catalogue at `name` (a "\" counts as "/").
  Result<Catalogue> Asset(std::string_view name) const;
  // The paths of the table, in no fixed order.
  std::vector<std::string> AssetNames() const;

 private:
  std::span<const File> files_;
};

}  // namespace platform::assets
