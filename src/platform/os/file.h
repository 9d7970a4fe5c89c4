// Whole-file reads and writes, safe against what can stand at a path: a FIFO, a device, a huge
// file, a loop of links, a crash or a second writer mid-write. Paths are UTF-8 on every system;
// on Windows they may be longer than its classic limit of 260 characters.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::os {

// Far past any settings file (they hold a few KB), and short of what a run can afford to parse.
inline constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;

// The separator that the system writes paths with; Windows also reads '/' as one.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The content of the regular file at `path` (links followed), or of /dev/null (empty; Windows'
// NUL is a device like any other). Opening never blocks. Errors read "open PATH: reason" or "read
// PATH: reason" and have the kinds kNotFound, kPermission, kNotRegular (a folder, a FIFO, a device,
// a socket, a loop of links), kLimit (larger than `max_size`, refused before reading; or memory ran
// out) and kGeneric.
Result<std::string> ReadFile(const std::string& path, std::size_t max_size = kMaxFileSize);

// Every byte of the file the user named at `path`, read to its end, so that a pipe or a device
// such as /dev/stdin serves as well as a regular file; reading stops with kLimit past `max_size`.
// Errors read "open PATH: reason" or "read PATH: reason" ("read /tmp: is a directory").
Result<std::string> ReadAll(const std::string& path, std::size_t max_size = kMaxFileSize);

// Writes every byte of `bytes` to the descriptor `fd`, going on after an interrupted or a short
// write; false, with errno telling why, when a write fails. On Windows `fd` is the C runtime's,
// and the bytes go to its handle as they are, with no line ends added.
bool WriteAll(int fd, std::string_view bytes);

// "/a/b" for "/a/b/c", "." for "c", "/" for "/c"; on Windows also "C:\" for "C:\c", either
// separator ending a folder's name.
std::string DirName(const std::string& path);

// Whether the system reports an entry at `path`, file or folder; false on any error.
bool Exists(const std::string& path);

// Makes `dir` and its missing parents with `mode`; folders that exist are left as they are. On
// Windows, whose folders have no mode, a `mode` that grants nothing to group and others makes
// folders that only the user may open, and those that their files inherit.
Result<void> MakeDirectories(const std::string& dir, unsigned mode = 0700);

// Replaces the file at the end of `path`'s links by a temporary file in its folder renamed over
// it, so that no reader sees a partial file and a crash leaves the old one whole. A new file gets
// mode 0600 (on Windows: only the user may open it); an existing one keeps its mode and owner
// (on Windows: its attributes, owner and access list). Gives false, having written nothing, when
// it cannot be done here: the folder is not writable, the owner cannot be kept, or what stands
// there is no regular file that we may write.
Result<bool> ReplaceFile(const std::string& path, std::string_view content);

// ReplaceFile, or else writes into the file where it is. A device is written into. A regular file
// is overwritten from the start with `content` followed by `filler` up to its old length, then
// cut to the content's length, under an exclusive lock that ReadFile waits for: a reader or a
// crash sees the old content, the new one, or the new one followed by fillers, never an empty or
// partial file. `filler` must be a byte that may follow the content without changing its meaning
// (a blank, for JSON).
Result<void> WriteFileWhole(const std::string& path, std::string_view content, char filler);

// Removes what ReplaceFile left behind for `path` when a run died mid-write: our own temporary
// files of it that are older than `age`. Failures are ignored.
void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age);

// An exclusive lock that the runs of this program take on a folder around what must not
// interleave between them. It is advisory: other programs are not held up. Released when the
// object goes, or when the process ends; on Windows it is let go by the thread that took it.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();
  // Whether the lock is held: false where it could not be had.
  bool Held() const { return held_ != -1; }

 private:
  friend FolderLock LockFolder(const std::string& dir, std::chrono::milliseconds wait);
  std::intptr_t held_ = -1;  // the locked descriptor, or Windows' handle of the lock
};

// Takes the lock on `dir`, waiting at most `wait` while another run holds it. Anyone who can
// open the folder can take its lock, so unless the folder is the effective user's and grants
// nothing to group and others, the wait is cut to that of a file's lock (2 s). Where it cannot
// be had (no such folder, or the wait ran out) the lock holds nothing and the caller goes on
// without it: a run that hangs while holding it cannot hold the others up for longer. On Windows
// the lock is a named object of the user's session that only the user may open, named after the
// folder's final path; one that another user made first is waited for as briefly.
FolderLock LockFolder(const std::string& dir, std::chrono::milliseconds wait);

}  // namespace platform::os
