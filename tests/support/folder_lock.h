// The lock that runs take on a folder, taken by the test process itself with flock (not through
// the code under test): held against the runs, or tried to see whether one of them holds it.
#pragma once

#include <filesystem>

namespace support {

// Holds the lock on `folder` from construction until Release or destruction; a lock that cannot
// be had at once fails the test.
class HeldFolderLock {
 public:
  explicit HeldFolderLock(const std::filesystem::path& folder);
  ~HeldFolderLock() { Release(); }
  HeldFolderLock(const HeldFolderLock&) = delete;
  HeldFolderLock& operator=(const HeldFolderLock&) = delete;
  void Release();

 private:
  int fd_ = -1;
};

// Whether anyone holds the lock on `folder` now: taking it without waiting fails.
bool FolderLockHeld(const std::filesystem::path& folder);

}  // namespace support
