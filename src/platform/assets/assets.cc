#include "platform/assets/assets.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>

#include "platform/text/printf.h"

namespace platform::assets {

namespace {

// The cause of a failed inflate, in zlib's own words where it has some.
std::string InflateCause(int rc, const z_stream& stream) {
  if (rc == Z_BUF_ERROR) return "unexpected EOF";  // the input ended inside the stream
  if (stream.msg != nullptr) return stream.msg;
  return zError(rc);
}

Error ReadError(std::string_view path, std::string_view cause) {
  return MakeError(fmt::format("Read {}: {}", text::Quote(path), cause));
}

}  // namespace

Result<std::string> Gunzip(std::string_view path, std::span<const unsigned char> gzip) {
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper with its header and its CRC and length trailer.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    return ReadError(path, "cannot start the decompressor");
  }
  stream.next_in = const_cast<Bytef*>(gzip.data());
  stream.avail_in = static_cast<uInt>(gzip.size());
  std::string plain;
  std::array<char, 16384> buffer;
  int rc = Z_OK;
  while (rc == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    rc = inflate(&stream, Z_NO_FLUSH);
    plain.append(buffer.data(), buffer.size() - stream.avail_out);
  }
  std::string cause = rc == Z_STREAM_END ? "" : InflateCause(rc, stream);
  inflateEnd(&stream);
  if (!cause.empty()) return ReadError(path, cause);
  return plain;
}

Result<std::string> Table::Asset(std::string_view name) const {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& entry) { return entry.path == path; });
  if (it == entries_.end()) return MakeError(fmt::format("Asset {} not found", name));
  auto plain = Gunzip(it->path, it->gzip);
  if (!plain) {
    return MakeError(fmt::format("Asset {} can't read by error: {}", name, plain.error().message));
  }
  return std::move(plain).value();
}

std::vector<std::string> Table::AssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) names.emplace_back(entry.path);
  return names;
}

}  // namespace platform::assets
