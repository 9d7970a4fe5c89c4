// Files carried inside the executable: gzip-compressed at build time, unpacked on request.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::assets {

// One embedded file: its asset path (parts separated by "/") and its gzip stream.
struct Entry {
  std::string_view path;
  std::span<const unsigned char> gzip;
};

// Unpacks one gzip stream. A bad header, a broken-off stream or a failed checksum all read
// "Read %q: %v" with `path` and the cause.
Result<std::string> Gunzip(std::string_view path, std::span<const unsigned char> gzip);

// A fixed table from asset path to embedded file. Paths match exactly, letter case included.
class Table {
 public:
  constexpr explicit Table(std::span<const Entry> entries) : entries_(entries) {}

  // The plain bytes of the file `name` (a "\" counts as "/"), unpacked anew on every call.
  Result<std::string> Asset(std::string_view name) const;
  // The paths of the table, in no fixed order.
  std::vector<std::string> AssetNames() const;

 private:
  std::span<const Entry> entries_;
};

}  // namespace platform::assets
