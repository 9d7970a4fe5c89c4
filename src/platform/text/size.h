// A count of bytes as a message names it.
#pragma once

#include <cstddef>
#include <string>

namespace platform::text {

// "512 MiB", "64 KiB", or the count of bytes when it is no whole number of either.
inline std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = std::size_t{1} << 10;
  constexpr std::size_t kMiB = kKiB << 10;
  if (bytes > 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes > 0 && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace platform::text
