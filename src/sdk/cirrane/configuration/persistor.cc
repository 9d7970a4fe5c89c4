#include "sdk/cirrane/configuration/persistor.h"

#include <chrono>
#include <new>

#include "platform/os/file.h"
#include "sdk/common/file_helpers/file_helpers.h"

namespace sdk::cirrane::configuration {
namespace {

using platform::ErrorKind;

// Older than any write in progress: the temporary file of a run killed mid-write, a full copy
// of the tokens.
constexpr auto kStaleTemporary = std::chrono::minutes(1);

// Blanks may follow JSON text without changing it.
constexpr char kJsonFiller = ' ';

// A failed read that the file is written anew after: nothing is there, or the system fails to
// read what is.
bool RewritesAfter(const platform::Error& read) {
  return read.kind == ErrorKind::kNotFound || read.kind == ErrorKind::kGeneric;
}

platform::Result<void> Unmarshal(DataInterface& data, std::string_view bytes) {
  try {
    return data.Unmarshal(bytes);
  } catch (const std::bad_alloc&) {
    return platform::MakeError("out of memory", ErrorKind::kLimit);
  }
}

}  // namespace

platform::Result<std::string> DiskPersistor::Marshal(DataInterface& data) const {
  try {
    return data.Marshal();
  } catch (const std::bad_alloc&) {
    return platform::MakeError("write " + filePath_ + ": out of memory", ErrorKind::kLimit);
  }
}

bool DiskPersistor::Exists() const { return common::file_helpers::FileExists(filePath_); }

platform::Result<void> DiskPersistor::Load(DataInterface& data) {
  if (auto made = platform::os::MakeDirectories(platform::os::DirName(filePath_)); !made) {
    if (made.error().kind == ErrorKind::kPermission) return made;
    return Save(data);
  }
  platform::os::RemoveStaleTemporaries(filePath_, kStaleTemporary);
  platform::Result<void> decoded;
  {
    platform::Result<std::string> bytes = platform::os::ReadFile(filePath_);
    if (!bytes) {
      if (RewritesAfter(bytes.error())) return Save(data);
      return bytes.error();
    }
    decoded = Unmarshal(data, *bytes);
  }
  if (decoded) return {};
  switch (decoded.error().kind) {
    case ErrorKind::kSyntax:
      return Save(data);
    case ErrorKind::kLimit:
      return platform::MakeError("read " + filePath_ + ": " + decoded.error().message,
                                 ErrorKind::kLimit);
    default:
      return Tidy(data);
  }
}

platform::Result<void> DiskPersistor::Save(DataInterface& data) {
  auto bytes = Marshal(data);
  if (!bytes) return bytes.error();
  return platform::os::WriteFileWhole(filePath_, *bytes, kJsonFiller);
}

platform::Result<void> DiskPersistor::Tidy(DataInterface& data) {
  auto bytes = Marshal(data);
  if (!bytes) return bytes.error();
  platform::Result<bool> replaced = platform::os::ReplaceFile(filePath_, *bytes);
  if (!replaced) return replaced.error();
  return {};
}

}  // namespace sdk::cirrane::configuration
