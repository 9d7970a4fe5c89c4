// A count of bytes as a message names it.
#pragma once

#include <cstddef>
#include <string>

namespace platform::text {

// "512 MiB", or the count of bytes when it is no whole number of MiB.
inline std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace platform::text
