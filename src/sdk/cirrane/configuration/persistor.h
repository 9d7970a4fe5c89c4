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
  // Fills the record from the file's content. An error of kind kSyntax says the content is not
  // JSON, kLimit that a limit was reached while reading it; any other, that it is JSON the record
  // does not take as it is (it was read as far as it could be).
  virtual platform::Result<void> Unmarshal(std::string_view bytes) = 0;
};

class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  // Fills `data` from the file. A missing file, or content that `data` rejects, is written anew
  // from `data` as it stands; what cannot be read for a reason that may hold a sound file (a
  // permission, a limit, something that is no regular file) is returned with the file untouched.
  virtual platform::Result<void> Load(DataInterface& data) = 0;
  virtual platform::Result<void> Save(DataInterface& data) = 0;
  // The file's path; empty for a persistor of no file.
  virtual std::string Path() const { return {}; }
};

class DiskPersistor : public Persistor {
 public:
  explicit DiskPersistor(std::string file_path) : filePath_(std::move(file_path)) {}

  bool Exists() const override;
  platform::Result<void> Load(DataInterface& data) override;
  platform::Result<void> Save(DataInterface& data) override;
  std::string Path() const override { return filePath_; }

 private:
  // Writes JSON that was read but not taken as it is, only where the file can be replaced whole:
  // written in place instead, a second run reading it meanwhile could find it half-written, and
  // the record in memory is right without the write.
  platform::Result<void> Tidy(DataInterface& data);
  // The record's content; memory running out (a hostile file's raw map) is an error.
  platform::Result<std::string> Marshal(DataInterface& data) const;

  std::string filePath_;
};

}  // namespace sdk::cirrane::configuration
