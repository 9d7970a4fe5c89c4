// The mechanics shared by the host file and the Cloud Foundry file: loaded once on first access,
// served under a reader/writer lock, written whole; failures go to the creator's callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/record.h"
#include "platform/json/value.h"
#include "platform/os/file.h"
#include "platform/result.h"
#include "sdk/cirrane/configuration/core_config/shared_tokens.h"
#include "sdk/cirrane/configuration/persistor.h"

namespace sdk::cirrane::configuration::core_config {

// Runs while the failing file's lock is held: it must not call back into the same object.
using ErrorHandler = std::function<void(const platform::Error&)>;

// A file's top-level object as read, keys the record does not know included.
using RawMap = platform::json::Value::Object;

// How these files are read: members in the order of the file, so that of a key given twice the
// later one wins; and nesting far past any real file, so that a valid file is not judged invalid
// for its depth, yet within what writing the raw map back costs (its indented form grows with the
// square of the depth).
inline constexpr platform::json::ParseOptions kFileParsing{.max_depth = 1000, .member_order = true};

// A field of a record that holds a token, under the file's key for it.
template <class Data>
struct TokenField {
  std::string Data::*field;
  std::string_view key;
};

RawMap ToRawMap(std::string_view text);

// The raw written form: keys ascending at every level, two-space indent, no final line break.
class RawData : public DataInterface {
 public:
  explicit RawData(RawMap& values) : values_(values) {}
  platform::Result<std::string> Marshal() override;
  platform::Result<void> Unmarshal(std::string_view bytes) override;

 private:
  RawMap& values_;
};

// The ordinary written form of a record (its field table, two-space indent, no final line break);
// the record's raw map is rebuilt from it.
template <class Data>
platform::Result<std::string> MarshalRecord(Data& data) {
  std::string text = platform::json::Encode(data, 2);
  data.raw = ToRawMap(text);
  return text;
}

// Decodes `bytes` into the record and gives the top-level object for its raw map; the literal
// null reads as an empty object. On an error the record holds whatever decoded.
template <class Data>
platform::Result<RawMap> UnmarshalRecord(std::string_view bytes, Data& data) {
  platform::Result<platform::json::Value> value = platform::json::Parse(bytes, kFileParsing);
  if (!value) return value.error();
  if (auto decoded = platform::json::Decode(*value, data); !decoded) return decoded.error();
  if (auto* object = value->template get_if<RawMap>()) return std::move(*object);
  return RawMap{};
}

// `Data` is a DataInterface with a `raw` member, a `Stamp()` applied by ordinary writes and
// `TokenFields()`, the fields whose latest values every object of the process over the same file
// serves and writes (see SharedTokens).
template <class Data>
class ConfigFile {
 public:
  ConfigFile(std::unique_ptr<Persistor> persistor, ErrorHandler onError, Data fresh = {})
      : data_(std::move(fresh)),
        persistor_(std::move(persistor)),
        path_(persistor_->Path()),
        onError_(std::move(onError)) {}

  // The lock that runs of this program hold while they trade the file's tokens for new ones,
  // waited for at most `wait` (see LockFolder). It is taken on the file's folder, since a write
  // replaces the file itself. Nothing for a persistor of no file.
  platform::os::FolderLock LockTokens(std::chrono::milliseconds wait) const {
    if (path_.empty()) return {};
    return platform::os::LockFolder(platform::os::DirName(path_), wait);
  }

  // Takes up the tokens that the file holds now, where another process has stored others since
  // it was loaded. A file that cannot be read or does not decode leaves them as they are.
  void ReloadTokens() {
    if (path_.empty()) return;
    platform::Result<std::string> bytes = platform::os::ReadFile(path_);
    if (!bytes) return;
    Data stored{};
    if (!stored.Unmarshal(*bytes)) return;
    std::unique_lock lock(lock_);
    init();
    TakeUpTokens();
    bool changed = false;
    for (const TokenField<Data>& token : Data::TokenFields()) {
      if (data_.*token.field == stored.*token.field) continue;
      data_.*token.field = stored.*token.field;
      data_.raw[std::string(token.key)] = platform::json::Value(stored.*token.field);
      changed = true;
    }
    if (changed) ShareTokens();
  }

 protected:
  template <class Action>
  auto read(Action action) const {
    {
      std::shared_lock lock(lock_);
      init();
      if (!SharedTokens::Process().Newer(path_, seen_)) {
        return action(static_cast<const Data&>(data_));
      }
    }
    std::unique_lock lock(lock_);
    TakeUpTokens();
    return action(static_cast<const Data&>(data_));
  }

  template <class Action>
  void write(Action action) {
    std::unique_lock lock(lock_);
    init();
    TakeUpTokens();
    action(data_);
    data_.Stamp();
    ShareTokens();
    Report(persistor_->Save(data_));
  }

  // Changes one field and its raw key together and writes the raw map: other programs' keys
  // survive, and nothing is stamped.
  void writeRaw(std::string Data::*field, std::string_view key, std::string value) {
    std::unique_lock lock(lock_);
    init();
    TakeUpTokens();
    data_.*field = value;
    data_.raw[std::string(key)] = platform::json::Value(std::move(value));
    ShareTokens();
    RawData raw(data_.raw);
    Report(persistor_->Save(raw));
  }

  template <class T>
  T Get(T Data::*field) const {
    return read([field](const Data& d) { return d.*field; });
  }
  template <class T>
  void Set(T Data::*field, T value) {
    write([&](Data& d) { d.*field = std::move(value); });
  }

 private:
  void init() const {
    std::call_once(initOnce_, [this] { Report(persistor_->Load(data_)); });
  }
  void Report(const platform::Result<void>& result) const {
    if (!result && onError_) onError_(result.error());
  }
  // Under the write lock: the tokens that another object stored since, into the record and the
  // raw map alike.
  void TakeUpTokens() const {
    if (path_.empty()) return;
    for (const auto& [key, value] : SharedTokens::Process().Since(path_, seen_)) {
      for (const TokenField<Data>& token : Data::TokenFields()) {
        if (token.key != key) continue;
        data_.*token.field = value;
        data_.raw[key] = platform::json::Value(value);
      }
    }
  }
  void ShareTokens() {
    if (path_.empty()) return;
    std::vector<SharedTokens::Token> tokens;
    for (const TokenField<Data>& token : Data::TokenFields()) {
      tokens.emplace_back(std::string(token.key), data_.*token.field);
    }
    SharedTokens::Process().Store(path_, tokens, seen_);
  }

  mutable std::shared_mutex lock_;
  mutable std::once_flag initOnce_;
  mutable Data data_;
  std::unique_ptr<Persistor> persistor_;
  const std::string path_;          // empty: a persistor of no file, whose tokens are not shared
  mutable std::uint64_t seen_ = 0;  // the generation of shared tokens taken up
  ErrorHandler onError_;
};

}  // namespace sdk::cirrane::configuration::core_config
