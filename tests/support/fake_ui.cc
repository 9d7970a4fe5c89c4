/*
 * Backs the UI's streams with strings: writes append and are counted per call, and reads move a
 * position through the input.
 */
#include "support/fake_ui.h"

#include <algorithm>
#include <cstring>

namespace support {

platform::Result<void> BufferWriter::Write(std::string_view bytes) {
  data_.append(bytes);
  ++writes_;
  return {};
}

void BufferWriter::Clear() {
  data_.clear();
  writes_ = 0;
}

platform::Result<std::size_t> StringReader::Read(char* buffer, std::size_t size) {
  if (next_ >= input_.size()) return platform::terminal::EofError();
  // With 5 bytes left and room for 4, successive reads give 4, then 1, then EofError.
  const std::size_t n = std::min(size, input_.size() - next_);
  std::memcpy(buffer, input_.data() + next_, n);
  next_ += n;
  return n;
}

}  // namespace support
