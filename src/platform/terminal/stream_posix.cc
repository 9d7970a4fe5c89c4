#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/os/acl.h"
#include "platform/os/file.h"
#include "platform/os/links.h"
#include "platform/os/path_error.h"
#include "platform/terminal/stream.h"
#include "platform/terminal/stream_seam.h"

namespace platform::terminal {

Result<void> FdWriter::Write(std::string_view bytes) {
  if (!os::WriteAll(fd_, bytes)) return MakeError(std::strerror(errno));
  return {};
}

Result<std::size_t> FdReader::Read(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n == 0) return EofError();
    if (errno != EINTR) return MakeError(std::strerror(errno));
  }
}

Result<void> FileWriter::Close() {
  if (closed_) return {};
  closed_ = true;
  if (::close(Fd()) != 0) return MakeError(std::strerror(errno));
  return {};
}

namespace {

Error Refused(const std::string& path, std::string_view reason) {
  return MakeError("open " + path + ": " + std::string(reason), ErrorKind::kPermission);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard output or error that `st` describes, or -1.
int OwnStream(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own;
    if (::fstat(fd, &own) == 0 && SameFile(own, st)) return fd;
  }
  return -1;
}

// What a log may be appended to once it is open: a regular file of ours with no other name, or
// a device such as /dev/null or a terminal. A FIFO, a socket or a folder is refused.
std::optional<Error> Unfit(const std::string& path, const struct stat& st) {
  if (S_ISREG(st.st_mode)) {
    if (st.st_uid != ::geteuid()) return Refused(path, "the file belongs to another user");
    // The other name may be one that someone gave our file in a shared folder.
    if (st.st_nlink > 1) return Refused(path, "the file has more than one hard link");
    return std::nullopt;
  }
  if (S_ISCHR(st.st_mode)) return std::nullopt;
  if (S_ISDIR(st.st_mode)) return os::PathError("open", path, EISDIR);
  return Refused(path, "not a regular file or a terminal");
}

// Runs the look-up `find(buffer, size)` of the user or group database, which gives 0 or an error
// number, with a buffer grown for as long as the entry does not fit, up to a bound.
template <typename Find>
int LookUp(std::vector<char>& buffer, const Find& find) {
  constexpr std::size_t kMost = std::size_t{1} << 20;
  for (buffer.resize(1024);; buffer.resize(buffer.size() * 2)) {
    const int error = find(buffer.data(), buffer.size());
    if (error != ERANGE || buffer.size() >= kMost) return error;
  }
}

// The entry under `key` that `get` (getpwuid_r, getgrgid_r) reads into `entry` and `buffer`;
// nullptr when there is none or it cannot be read.
template <typename Key, typename Entry>
const Entry* Get(int (*get)(Key, Entry*, char*, std::size_t, Entry**), Key key, Entry& entry,
                 std::vector<char>& buffer) {
  Entry* found = nullptr;
  const int error = LookUp(
      buffer, [&](char* at, std::size_t size) { return get(key, &entry, at, size, &found); });
  return error == 0 ? found : nullptr;
}

class SystemDatabases : public seam::Accounts {
 public:
  std::optional<gid_t> PrimaryGroup(uid_t user) const override {
    std::vector<char> buffer;
    struct passwd entry;
    const struct passwd* found = Get(::getpwuid_r, user, entry, buffer);
    if (found == nullptr) return std::nullopt;
    return found->pw_gid;
  }

  std::optional<bool> HasMember(gid_t group) const override {
    std::vector<char> buffer;
    struct group entry;
    const struct group* found = Get(::getgrgid_r, group, entry, buffer);
    if (found == nullptr || found->gr_mem == nullptr) return std::nullopt;
    return found->gr_mem[0] != nullptr;
  }

  std::optional<bool> IsAnothersPrimaryGroup(gid_t group, uid_t user) const override {
    std::vector<char> buffer;
    std::optional<bool> found = false;
    ::setpwent();
    for (;;) {
      struct passwd other;
      struct passwd* other_found = nullptr;
      const int error = LookUp(buffer, [&](char* at, std::size_t size) {
        return ::getpwent_r(&other, at, size, &other_found);
      });
      if (error == ENOENT || (error == 0 && other_found == nullptr)) break;
      if (error != 0) {
        found = std::nullopt;
        break;
      }
      if (other.pw_gid == group && other.pw_uid != user) {
        found = true;
        break;
      }
    }
    ::endpwent();
    return found;
  }
};

// Whether the group `gid` belongs to `user` alone: it is their primary group, with no member and
// no other user whose primary group it is, as the private group that many systems give each
// user. What the databases cannot tell counts as shared. The walk of the user database sees only
// the users that the name service lists (a directory service may list none), as OpenSSH's check
// does.
bool IsPrivateGroup(const seam::Accounts& accounts, uid_t user, gid_t gid) {
  return accounts.PrimaryGroup(user) == gid && accounts.HasMember(gid) == false &&
         accounts.IsAnothersPrimaryGroup(gid, user) == false;
}

// Whether someone but the effective user and root may remove names from `folder`, open as `fd`.
// Such a one can give a file of ours a second name there and remove it while the file is opened:
// the system counts the link gone a moment before the name goes, so one link is seen where two
// names stand. Where the sticky bit is set, only the file's owner removes its names; a folder
// writable by the user's private group is written by the user alone. Under an ACL the group bits
// are its mask, and the ACL says whether the owning group or someone else may write. The ACL and
// the databases are read only for a folder whose group bits allow writing, so that the common
// run pays nothing.
bool OthersRemoveNames(int fd, const struct stat& folder, const seam::Accounts& accounts) {
  const uid_t me = ::geteuid();
  if (folder.st_uid != me && folder.st_uid != 0) return true;
  if ((folder.st_mode & S_ISVTX) != 0) return false;
  if ((folder.st_mode & S_IWOTH) != 0) return true;
  if ((folder.st_mode & S_IWGRP) == 0) return false;
  if (const std::optional<os::AclWriters> acl = os::FolderAclWriters(fd, me)) {
    if (*acl == os::AclWriters::kOthers) return true;
    if (*acl == os::AclWriters::kNone) return false;
  }
  return !IsPrivateGroup(accounts, me, folder.st_gid);
}

}  // namespace

const seam::Accounts& seam::SystemAccounts() {
  static const SystemDatabases databases;
  return databases;
}

Result<std::unique_ptr<FileWriter>> OpenLog(const std::string& path) {
  return seam::OpenLog(path, seam::SystemAccounts(), {});
}

Result<std::unique_ptr<FileWriter>> seam::OpenLog(
    const std::string& path, const Accounts& accounts,
    const std::function<void()>& between_look_and_open) {
  // Someone else's link, in a shared folder say, would send the log where they chose.
  Result<os::PathEnd> end = os::WalkPath(path, [&](const struct stat& link) {
    if (link.st_uid == ::geteuid() || link.st_uid == 0) return std::optional<Error>();
    return std::optional<Error>(Refused(path, "the symbolic link belongs to another user"));
  });
  if (!end) return end.error();
  const int folder = end->folder.get();
  const char* name = end->name.c_str();
  struct stat st;
  const bool named = ::fstatat(folder, name, &st, end->system_link ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
  if (!named && errno != ENOENT) return os::PathError("open", path, errno);
  if (named) {
    if (const int stream = OwnStream(st); stream >= 0) {
      const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
      if (fd < 0) return os::PathError("open", path, errno);
      return std::make_unique<FileWriter>(fd, stream);
    }
    if (std::optional<Error> unfit = Unfit(path, st)) return *unfit;
  }
  // Where others remove names, a file there may have a second name that no look can see; a new
  // one is refused too, so that every run gives the same answer.
  if (!named || S_ISREG(st.st_mode)) {
    struct stat in;
    if (::fstat(folder, &in) != 0) return os::PathError("open", path, errno);
    if (OthersRemoveNames(folder, in, accounts)) {
      return Refused(path, "other users may remove files from its folder");
    }
  }
  // What stands at the name may have changed since the look. A name that was absent is only
  // ever created: a file there now was put there since, and no second look could tell it from
  // one of the user's own, so it is refused (EEXIST). A name that was present must still be
  // what was looked at. Not blocking, as a FIFO would wait for a reader.
  const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (end->system_link ? 0 : O_NOFOLLOW) | (named ? 0 : O_CREAT | O_EXCL);
  if (between_look_and_open) between_look_and_open();
  const int fd = ::openat(folder, name, flags, 0600);
  if (fd < 0) return os::PathError("open", path, errno);
  auto file = std::make_unique<FileWriter>(fd);
  struct stat opened;
  if (::fstat(file->Fd(), &opened) != 0) return os::PathError("open", path, errno);
  if (named && !SameFile(opened, st)) {
    return Refused(path, "the file was replaced while it was being opened");
  }
  if (std::optional<Error> unfit = Unfit(path, opened)) return *unfit;
  const int status = ::fcntl(file->Fd(), F_GETFL);
  if (status < 0 || ::fcntl(file->Fd(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return os::PathError("open", path, errno);
  }
  return file;
}

}  // namespace platform::terminal
