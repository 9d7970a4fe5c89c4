// The tokens of the configuration files as the process last stored them. Each file object loads
// its file once and keeps it in memory, and a run makes up to three objects over the same file:
// without this, one that loaded before another stored a refreshed token pair would serve the old
// pair and write it back, losing a rotated refresh token.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::cirrane::configuration::core_config {

class SharedTokens {
 public:
  // Key and value of one token, as the file holds it.
  using Token = std::pair<std::string, std::string>;

  static SharedTokens& Process();

  // Whether a token of the file at `path` was stored after generation `seen`.
  bool Newer(const std::string& path, std::uint64_t seen) const;
  // The tokens of `path` stored after generation `seen`; `seen` moves to the latest generation.
  std::vector<Token> Since(const std::string& path, std::uint64_t& seen) const;
  // Stores those of `tokens` that differ from what is stored for `path`. `seen` moves to the
  // latest generation when nothing was stored for `path` since it, else stays, so that what
  // another object stored meanwhile is still taken up.
  void Store(const std::string& path, const std::vector<Token>& tokens, std::uint64_t& seen);

 private:
  struct Stored {
    std::string value;
    std::uint64_t generation;
  };
  struct File {
    std::uint64_t latest = 0;
    std::map<std::string, Stored, std::less<>> tokens;
  };

  mutable std::mutex mutex_;
  std::uint64_t generation_ = 0;
  std::map<std::string, File, std::less<>> files_;
};

}  // namespace sdk::cirrane::configuration::core_config
