/*
 * Locks a folder through a descriptor opened on it, without waiting. flock ties the lock to the
 * open file description, so each OpenFolder competes with the others even within one process.
 */
#include "support/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace support {
namespace {

int OpenFolder(const std::filesystem::path& folder) {
  // Close-on-exec keeps a program started meanwhile from inheriting the descriptor and with it the
  // lock.
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

HeldFolderLock::HeldFolderLock(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  EXPECT_TRUE(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
      << "cannot lock " << folder << ": " << std::strerror(errno);
}

void HeldFolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Release, such as the destructor's after an explicit one, do nothing.
  fd_ = -1;
}

bool FolderLockHeld(const std::filesystem::path& folder) {
  const int fd = OpenFolder(folder);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // which lets go of it, where it was had
  return held;
}

}  // namespace support
