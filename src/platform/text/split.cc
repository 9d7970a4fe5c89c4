/*
 * Both functions search from a moving position, so the text is scanned once, left to right.
 */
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

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` is found at every position, so with an empty `to` the loop would never end.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace platform::text
