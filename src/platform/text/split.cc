#include "platform/text/split.h"

namespace platform::text {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find(separator, pos)) != std::string_view::npos; pos = at + 1) {
    parts.push_back(text.substr(pos, at - pos));
  }
  parts.push_back(text.substr(pos));
  return parts;
}

}  // namespace platform::text
