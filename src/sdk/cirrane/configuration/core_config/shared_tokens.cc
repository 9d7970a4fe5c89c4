/*
 * Remembers tokens per file path for the whole process, each stamped from one rising counter.
 * Callers keep the last generation they have seen and pass it in, which lets them ask cheaply
 * whether anything changed, fetch just the newer tokens, or store their own. One mutex guards the
 * map and the counter.
 */
#include "sdk/cirrane/configuration/core_config/shared_tokens.h"

#include <algorithm>

namespace sdk::cirrane::configuration::core_config {

SharedTokens& SharedTokens::Process() {
  static SharedTokens tokens;
  return tokens;
}

bool SharedTokens::Newer(const std::string& path, std::uint64_t seen) const {
  std::lock_guard lock(mutex_);
  auto file = files_.find(path);
  return file != files_.end() && file->second.latest > seen;
}

std::vector<SharedTokens::Token> SharedTokens::Since(const std::string& path,
                                                     std::uint64_t& seen) const {
  std::lock_guard lock(mutex_);
  std::vector<Token> newer;
  auto file = files_.find(path);
  if (file == files_.end()) return newer;
  for (const auto& [key, stored] : file->second.tokens) {
    if (stored.generation > seen) newer.emplace_back(key, stored.value);
  }
  seen = std::max(seen, file->second.latest);
  return newer;
}

void SharedTokens::Store(const std::string& path, const std::vector<Token>& tokens,
                         std::uint64_t& seen) {
  std::lock_guard lock(mutex_);
  File& file = files_[path];
  // Must be decided before the loop raises latest. With latest 5 and seen 5, storing one changed
  // token moves both to 6; with seen 3 it stays 3, so a later Since still returns what was stored
  // at 4 and 5.
  const bool current = file.latest <= seen;
  for (const auto& [key, value] : tokens) {
    auto stored = file.tokens.find(key);
    // An equal value keeps its old generation, so other objects are not told of a change that did
    // not happen.
    if (stored != file.tokens.end() && stored->second.value == value) continue;
    file.latest = ++generation_;
    file.tokens.insert_or_assign(key, Stored{value, file.latest});
  }
  if (current) seen = file.latest;
}

}  // namespace sdk::cirrane::configuration::core_config
