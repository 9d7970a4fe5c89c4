// Reading and writing one JSON file on behalf of a record that turns itself into bytes and back.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace sdk::cirrane::configuration {

// What a persisted record offers.
class DataInterface {
 public:
  virtual ~DataInterface() = default;
  // The file's whole content.
  virtual platform::Result<std::string> Marshal() = 0;
  // Fills the record from the file's content.
  virtual platform::Result<void> Unmarshal(std::string_view bytes) = 0;
};

class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  // Fills `data` from the file. A missing or unreadable file, or content that `data` rejects, is
  // written anew from `data` as it stands; a permission error is returned with the file untouched.
  virtual platform::Result<void> Load(DataInterface& data) = 0;
  virtual platform::Result<void> Save(DataInterface& data) = 0;
};

class DiskPersistor : public Persistor {
 public:
  explicit DiskPersistor(std::string file_path) : filePath_(std::move(file_path)) {}

  bool Exists() const override;
  platform::Result<void> Load(DataInterface& data) override;
  platform::Result<void> Save(DataInterface& data) override;

 private:
  std::string filePath_;
};

// Replaces the whole file at `path` with `content`: a temporary file in the same folder is
// renamed over it, so a crash mid-write never leaves a truncated file. A new file gets mode 0600,
// an existing one keeps its mode, and a symlink stays a symlink whose target is replaced. What is
// not a regular file (a device) is written into in place, and a file we may not write is refused.
platform::Result<void> WriteFileWhole(const std::string& path, std::string_view content);

}  // namespace sdk::cirrane::configuration
