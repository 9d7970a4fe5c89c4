// The fake API's one mechanism for every collection: records of any model kind under a list
// path, listed in pages or whole, found by their key, created, updated and deleted. Only the
// fake API's sources include this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/models.h"
#include "platform/http/url.h"
#include "platform/json/record.h"
#include "support/fake_api.h"
#include "support/fake_server.h"

namespace support::fakeapi {

// The page a list request asks for: its "start" token ("" for the first) and size.
struct PageRequest {
  std::string start;
  std::int64_t limit = 0;
};

enum class Listing {
  kPaged,  // {"first", KEY, "limit", "next" (when more follow), "total_count"}
  kWhole,  // {KEY}: every record at once
};

Answer JSONAnswer(int status, std::string body);
// The API's error document with one item.
Answer ErrorAnswer(int status, std::string_view code, std::string_view message);
Answer NotFound(std::string_view what, std::string_view key);

class Collection {
 public:
  virtual ~Collection() = default;
  // `self` is the list's URL without a query, for the page links.
  virtual Answer List(const PageRequest& page, const std::string& self) = 0;
  virtual Answer Get(const std::string& key) = 0;
  // POST to the list: the body makes a new record whose key the collection chooses.
  virtual Answer Create(const std::string& body) = 0;
  // PUT to a record's path: the collection adopts the record under `key`, without a body.
  virtual Answer Put(const std::string& key) = 0;
  virtual Answer Update(const std::string& key, const std::string& body) = 0;
  virtual Answer Delete(const std::string& key) = 0;
};

// Records of one model kind. Hooks give each collection its own semantics; a collection
// without `make` refuses creation, one without `adopt` refuses PUT.
template <platform::json::Record R>
class Records final : public Collection {
 public:
  struct Hooks {
    // Fills the keys, links, times and state of a record made from a request body.
    std::function<void(R&)> make;
    // The record that a PUT to `key` places, none when there is nothing to place.
    std::function<std::optional<R>(const std::string& key)> adopt;
    // Runs after a record is gone.
    std::function<void(const R&)> removed;
    // The status of a successful PATCH: the API answers 201 for an instance's own parts.
    int patched = 200;
  };

  Records(std::string what, std::string key_name, Listing listing, std::string R::*key,
          int page_size, Hooks hooks = {})
      : what_(std::move(what)),
        key_name_(std::move(key_name)),
        listing_(listing),
        key_(key),
        page_size_(page_size),
        hooks_(std::move(hooks)) {}

  std::vector<R>& items() { return items_; }
  // For hooks that need the collection itself, set once it exists.
  Hooks& hooks() { return hooks_; }
  void Add(R record) {
    items_.push_back(std::move(record));
    cache_.clear();
  }
  // Changes the record under `key`; false when there is none.
  bool Change(const std::string& key, const std::function<void(R&)>& change) {
    R* record = Find(key);
    if (record == nullptr) return false;
    change(*record);
    cache_.clear();
    return true;
  }

  Answer List(const PageRequest& page, const std::string& self) override {
    if (listing_ == Listing::kWhole) return JSONAnswer(200, Whole());
    const std::string cache_key = page.start + "\n" + std::to_string(page.limit);
    if (auto hit = cache_.find(cache_key); hit != cache_.end()) return JSONAnswer(200, hit->second);
    std::size_t begin = 0;
    if (!page.start.empty()) {
      const auto at = std::find_if(items_.begin(), items_.end(),
                                   [&](const R& r) { return r.*key_ == page.start; });
      if (at == items_.end()) {
        return ErrorAnswer(
            400, "bad_request",
            "The start token \"" + page.start + "\" does not name a page of " + key_name_ + ".");
      }
      begin = static_cast<std::size_t>(at - items_.begin());
    }
    const std::int64_t limit = page.limit > 0 ? page.limit : page_size_;
    const std::size_t end = std::min(items_.size(), begin + static_cast<std::size_t>(limit));
    std::string body = Paged(begin, end, limit, self);
    cache_.emplace(cache_key, body);
    return JSONAnswer(200, std::move(body));
  }

  Answer Get(const std::string& key) override {
    const R* record = Find(key);
    if (record == nullptr) return NotFound(what_, key);
    return JSONAnswer(200, platform::json::Encode(*record));
  }

  Answer Create(const std::string& body) override {
    if (!hooks_.make) return ErrorAnswer(405, "not_allowed", what_ + " cannot be created here.");
    R record{};
    if (!body.empty()) {
      if (auto read = platform::json::DecodeText(body, record); !read) {
        return ErrorAnswer(400, "bad_request", read.error().message);
      }
    }
    hooks_.make(record);
    Add(record);
    return JSONAnswer(201, platform::json::Encode(record));
  }

  Answer Put(const std::string& key) override {
    if (!hooks_.adopt) return ErrorAnswer(405, "not_allowed", what_ + " cannot be put here.");
    std::optional<R> record = hooks_.adopt(key);
    if (!record) return NotFound(what_, key);
    if (R* old = Find(key)) {
      *old = *record;
      cache_.clear();
    } else {
      Add(*record);
    }
    return JSONAnswer(201, platform::json::Encode(*record));
  }

  Answer Update(const std::string& key, const std::string& body) override {
    R* record = Find(key);
    if (record == nullptr) return NotFound(what_, key);
    // Decoding into the record changes exactly the keys the patch holds.
    R changed = *record;
    if (auto read = platform::json::DecodeText(body, changed); !read) {
      return ErrorAnswer(400, "bad_request", read.error().message);
    }
    changed.*key_ = key;
    *record = std::move(changed);
    cache_.clear();
    return JSONAnswer(hooks_.patched, platform::json::Encode(*record));
  }

  Answer Delete(const std::string& key) override {
    const auto at =
        std::find_if(items_.begin(), items_.end(), [&](const R& r) { return r.*key_ == key; });
    if (at == items_.end()) return NotFound(what_, key);
    const R gone = std::move(*at);
    items_.erase(at);
    cache_.clear();
    if (hooks_.removed) hooks_.removed(gone);
    return Answer{.status = 204};
  }

  R* Find(const std::string& key) {  // none when no record has `key`
    const auto at =
        std::find_if(items_.begin(), items_.end(), [&](const R& r) { return r.*key_ == key; });
    return at == items_.end() ? nullptr : &*at;
  }

 private:
  void WriteItems(platform::json::Writer& w, std::size_t begin, std::size_t end) const {
    w.Key(key_name_);
    w.BeginArray();
    for (std::size_t i = begin; i < end; ++i) platform::json::Codec<R>::Write(w, items_[i]);
    w.EndArray();
  }

  std::string Whole() const {
    platform::json::Writer w;
    w.BeginObject();
    WriteItems(w, 0, items_.size());
    w.EndObject();
    return std::move(w).Take();
  }

  std::string Paged(std::size_t begin, std::size_t end, std::int64_t limit,
                    const std::string& self) const {
    const std::string query = "?limit=" + std::to_string(limit);
    platform::json::Writer w;
    w.BeginObject();
    w.Key("first");
    platform::json::Codec<models::Next>::Write(w, models::Next{self + query});
    WriteItems(w, begin, end);
    w.Key("limit");
    w.Int(limit);
    if (end < items_.size()) {
      w.Key("next");
      platform::json::Codec<models::Next>::Write(
          w,
          models::Next{self + query + "&start=" + platform::http::QueryEscape(items_[end].*key_)});
    }
    w.Key("total_count");
    w.Int(static_cast<std::int64_t>(items_.size()));
    w.EndObject();
    return std::move(w).Take();
  }

  std::string what_;      // "instance", for messages
  std::string key_name_;  // the list's key in the envelope: "instances"
  Listing listing_;
  std::string R::*key_;
  std::int64_t page_size_;
  Hooks hooks_;
  std::vector<R> items_;
  // List answers by page; a change to the records empties it.
  std::map<std::string, std::string> cache_;
};

}  // namespace support::fakeapi

namespace support {

// The collections of one fake account under their list paths ("/instances",
// "/instances/ID/actions"), and the request handling over them.
class FakeApi::State {
 public:
  State(FakeApiOptions options, std::string base);

  // Checks, routes and answers one request; safe to call from the server's threads.
  Answer Handle(const RecordedRequest& request);

  template <platform::json::Record R>
  fakeapi::Records<R>& Add(const std::string& path, std::string what, std::string key_name,
                           fakeapi::Listing listing, std::string R::*key,
                           typename fakeapi::Records<R>::Hooks hooks = {}) {
    auto records = std::make_unique<fakeapi::Records<R>>(
        std::move(what), std::move(key_name), listing, key, options_.page_size, std::move(hooks));
    fakeapi::Records<R>& added = *records;
    collections_[path] = std::move(records);
    return added;
  }
  // Drops the collections at `path` and below it.
  void Drop(const std::string& path);

  // The URL of a path under "/v1".
  std::string Href(const std::string& path) const { return base_ + "/v1" + path; }
  // The present moment less `seconds`, as records hold it.
  models::DateTime Ago(std::int64_t seconds) const;

 private:
  Answer Route(const RecordedRequest& request);
  fakeapi::Collection* At(const std::string& path);

  FakeApiOptions options_;
  std::string base_;
  std::int64_t now_;  // seconds since the epoch when the account was made
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<fakeapi::Collection>> collections_;
};

namespace fakeapi {

// The sample account: a few records of every kind, timed relative to now.
void AddSampleAccount(FakeApi::State& state);
// `count` images and `count` instances, in place of the sample's.
void AddGeneratedRecords(FakeApi::State& state, int count);

}  // namespace fakeapi

}  // namespace support
