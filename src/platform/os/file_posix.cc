/*
 * Reads and writes whole files through POSIX descriptors, and locks folders. ReplaceFile writes
 * the content to a temporary file beside the target and renames it over; where it returns false,
 * WriteInPlace can overwrite the target itself. That overwriting holds an exclusive flock, against
 * which ReadFile takes a shared one, so a reader normally waits out a half-written state. Both
 * locks are advisory and given up after kLockWait, and the work then goes on without them.
 * RemoveStaleTemporaries clears what interrupted replacements left behind.
 */
#include "platform/os/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>
#include <utility>

#include "platform/os/descriptor.h"
#include "platform/os/file_parts.h"
#include "platform/os/links.h"
#include "platform/os/path_error.h"

namespace platform::os {
namespace {

using parts::kLockWait;
using parts::kTemporarySuffix;
using parts::NotRegular;
using parts::TemporaryPrefix;
using parts::TooLarge;

// Takes `operation` (LOCK_SH or LOCK_EX) on `fd`, waiting at most `wait`; false without it.
bool Lock(int fd, int operation, std::chrono::milliseconds wait = kLockWait) {
  // LOCK_NB makes each try return at once; a blocking flock could outlast `wait`. An interrupted
  // call counts as busy and is tried again, while other errors end the waiting early.
  return parts::RetryFor(wait, [&] {
    if (::flock(fd, operation | LOCK_NB) == 0) return parts::Attempt::kDone;
    return errno == EWOULDBLOCK || errno == EINTR ? parts::Attempt::kBusy : parts::Attempt::kFailed;
  });
}

// Compares device numbers, not paths, so another node or a link for the same device is recognised
// too.
bool IsDevNull(const struct stat& st) {
  struct stat null;
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

// A call may take fewer bytes than offered, so the loop goes on with the rest: if pwrite takes 4
// of 10 bytes at offset 100, the remaining 6 go to 104. Without `positioned` the offset is
// ignored, as pipes and terminals have none. On false, errno tells why.
bool WriteAll(int fd, std::string_view content, off_t offset, bool positioned) {
  while (!content.empty()) {
    const ssize_t n = positioned ? ::pwrite(fd, content.data(), content.size(), offset)
                                 : ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return true;
}

// Interrupted reads are repeated inside the callback, so a count of 0 reaches the shared loop only
// at the end of the input.
Result<std::string> ReadToEnd(const std::string& path, int fd, std::size_t expected,
                              std::size_t max_size) {
  return parts::ReadToEnd(path, expected, max_size,
                          [&](char* buffer, std::size_t size) -> Result<std::size_t> {
                            for (;;) {
                              const ssize_t n = ::read(fd, buffer, size);
                              if (n >= 0) return static_cast<std::size_t>(n);
                              if (errno != EINTR) return PathError("read", path, errno);
                            }
                          });
}

// The size is measured before the lock is taken, so it may be out of date once reading starts. It
// serves as an early refusal and as a hint; `max_size` is applied again during the read.
Result<std::string> ReadOpen(const std::string& path, int fd, std::size_t max_size) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return PathError("read", path, errno);
  if (S_ISDIR(st.st_mode)) return PathError("open", path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    if (IsDevNull(st)) return std::string();
    return NotRegular(path);
  }
  if (static_cast<std::size_t>(st.st_size) > max_size) return TooLarge(path, max_size);
  // Our in-place writers hold it exclusively while the file is between two contents.
  (void)Lock(fd, LOCK_SH);
  return ReadToEnd(path, fd, static_cast<std::size_t>(st.st_size), max_size);
}

// Opens `target` but names `shown` in errors, so the user sees the path they gave. The open has no
// O_TRUNC on purpose: it would empty the file before the lock is held.
Result<void> WriteInto(const std::string& shown, const std::string& target,
                       std::string_view content, char filler) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
  if (fd.get() < 0) return PathError("open", shown, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return PathError("write", shown, errno);
  // A device or pipe has no length to keep or cut, so it just gets the bytes in order.
  if (!S_ISREG(st.st_mode)) {
    if (!WriteAll(fd.get(), content, 0, false)) return PathError("write", shown, errno);
  } else {
    (void)Lock(fd.get(), LOCK_EX);
    // Measured again under the lock: another writer may have changed it meanwhile.
    if (::fstat(fd.get(), &st) != 0) return PathError("write", shown, errno);
    const auto write_at = [&](std::size_t offset, std::string_view bytes) {
      return WriteAll(fd.get(), bytes, static_cast<off_t>(offset), true);
    };
    if (!parts::OverwriteKeepingLength(static_cast<std::size_t>(st.st_size), content, filler,
                                       write_at)) {
      return PathError("write", shown, errno);
    }
    // With 4 bytes written over a file of 10, the length is still 10 here, with fillers in the
    // last 6, and the cut brings it to 4.
    if (::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.get()) != 0) {
      return PathError("write", shown, errno);
    }
  }
  if (const int err = fd.Close(); err != 0) return PathError("close", shown, err);
  return {};
}

}  // namespace

Result<void> parts::WriteInPlace(const std::string& path, std::string_view content, char filler) {
  // ReplaceFile has resolved the links already without an error.
  return WriteInto(path, *ResolveLinks(path), content, filler);
}

bool WriteAll(int fd, std::string_view bytes) { return WriteAll(fd, bytes, 0, false); }

Result<std::string> ReadFile(const std::string& path, std::size_t max_size) {
  try {
    // Without blocking: opening a FIFO would otherwise wait for a writer forever.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
      if (errno == ENXIO) return NotRegular(path);  // a socket
      return PathError("open", path, errno);
    }
    return ReadOpen(path, fd.get(), max_size);
  } catch (const std::bad_alloc&) {
    return parts::OutOfMemory(path);
  }
}

// Unlike ReadFile, this accepts pipes and devices, may block on them and takes no lock. Their size
// says nothing, so 0 is passed as the expected length and the limit works during the read.
Result<std::string> ReadAll(const std::string& path, std::size_t max_size) {
  try {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return PathError("open", path, errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return PathError("read", path, errno);
    if (S_ISDIR(st.st_mode)) return PathError("read", path, EISDIR);
    return ReadToEnd(path, fd.get(), S_ISREG(st.st_mode) ? st.st_size : 0, max_size);
  } catch (const std::bad_alloc&) {
    return parts::OutOfMemory(path);
  }
}

// Follows links, so a link to nothing does not exist here; nor does a path that stat may not
// reach.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Makes missing parents first: for /a/b/c with only /a there, the calls go down to /a, then make b
// and c. Each new folder gets `mode`, less the umask; existing ones keep theirs.
Result<void> MakeDirectories(const std::string& dir, unsigned mode) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return PathError("mkdir", dir, ENOTDIR);
  }
  const std::string parent = DirName(dir);
  if (parent != dir) {
    if (auto made = MakeDirectories(parent, mode); !made) return made;
  }
  if (::mkdir(dir.c_str(), mode) != 0) {
    // Another process may have made the folder since the first stat, which is success too. The
    // error is saved because this stat can overwrite errno.
    const int err = errno;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return PathError("mkdir", dir, err);
  }
  return {};
}

// True means replaced; false means the target is untouched and can be written in place instead; an
// error ends the attempt. Other processes opening the path find the old content or the new, since
// rename swaps them in one step.
Result<bool> ReplaceFile(const std::string& path, std::string_view content) {
  Result<std::string> resolved = ResolveLinks(path);
  if (!resolved) return resolved.error();
  const std::string& target = *resolved;
  struct stat st;
  const bool existing = ::stat(target.c_str(), &st) == 0;
  if (existing && S_ISDIR(st.st_mode)) return PathError("open", path, EISDIR);
  // Rename asks for rights on the folder, not on the file, so without this check a read-only file
  // would be replaced despite its mode.
  if (existing &&
      (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
    return false;
  }

  // Same folder as the target, because rename cannot cross file systems. The number of X's must
  // equal kTemporarySuffix, or stale files would not be recognised.
  std::string temp = DirName(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;
  // `err` is passed by value, so errno is read before unlink can change it.
  const auto fail = [&](const char* op, int err) -> Result<bool> {
    ::unlink(temp.c_str());
    return PathError(op, path, err);
  };
  if (!WriteAll(fd.get(), content, 0, false)) return fail("write", errno);
  if (existing) {
    // The mask drops the file type: 0100644 gives 0644. A new target keeps mkstemp's 0600.
    if (::fchmod(fd.get(), st.st_mode & 07777) != 0) return fail("chmod", errno);
    // A replacement we may not give the file's owner would take the file from them.
    if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
  }
  // Must come before the rename; otherwise a crash could leave the name on a file whose content
  // never reached the disk.
  if (::fsync(fd.get()) != 0) return fail("write", errno);
  if (const int err = fd.Close(); err != 0) return fail("close", err);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename", errno);
  return true;
}

// `age` must be longer than a write can take, or the temporary of a replacement still running
// could be deleted. Failures are passed over silently.
void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age) {
  Result<std::string> target = ResolveLinks(path);
  if (!target) return;
  const std::string prefix = TemporaryPrefix(*target);
  DIR* dir = ::opendir(DirName(*target).c_str());
  if (dir == nullptr) return;
  const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // For notes.txt the prefix ".notes.txt.tmp-" has 15 characters, so only names of 21 match.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffix) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // With the time at 10000 and an age of 3600, a file last written at 6399 goes and one at 6400
    // stays.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= before) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Closing the descriptor releases the flock; -1 stands for no lock, which a moved-from object is
// left with.
FolderLock::~FolderLock() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}

FolderLock::FolderLock(FolderLock&& other) noexcept : held_(std::exchange(other.held_, -1)) {}

// Locks the folder's own descriptor, so no lock file is needed. Failure is not reported as an
// error: the returned object simply holds nothing.
FolderLock LockFolder(const std::string& dir, std::chrono::milliseconds wait) {
  FolderLock lock;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lock;
  // Whoever can open the folder can hold its lock against us: only a private one is worth a wait.
  struct stat st;
  // A wait of 30 seconds stays so for our own 0700 folder but drops to 2 for one with mode 0755.
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    wait = std::min<std::chrono::milliseconds>(wait, kLockWait);
  }
  if (!Lock(fd, LOCK_EX, wait)) {
    ::close(fd);
    return lock;
  }
  // From here the FolderLock owns the descriptor; the earlier returns had to close it themselves.
  lock.held_ = fd;
  return lock;
}

}  // namespace platform::os
