#include "sdk/cirrane/configuration/persistor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/os/path_error.h"
#include "sdk/common/file_helpers/file_helpers.h"

namespace sdk::cirrane::configuration {
namespace {

struct Failure {
  platform::Error error;
  bool permission = false;
};

// "open PATH: permission denied", the form in which these reach users after "configuration
// error: ".
Failure SystemFailure(const char* op, const std::string& path, int err) {
  return {platform::os::PathError(op, path, err, platform::ErrorKind::kConfig),
          err == EACCES || err == EPERM};
}

std::string DirName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::optional<Failure> MakeDirectories(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::nullopt;
    return SystemFailure("mkdir", dir, ENOTDIR);
  }
  const std::string parent = DirName(dir);
  if (parent != dir) {
    if (auto failure = MakeDirectories(parent)) return failure;
  }
  if (::mkdir(dir.c_str(), 0700) != 0) {
    const int err = errno;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    return SystemFailure("mkdir", dir, err);
  }
  return std::nullopt;
}

std::optional<Failure> ReadWhole(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SystemFailure("open", path, errno);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      return SystemFailure("read", path, err);
    }
  }
  ::close(fd);
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Follows symlinks so that the link itself survives and its final target is replaced.
std::string ResolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<size_t>(n));
    path = (!target.empty() && target[0] == '/') ? target : DirName(path) + "/" + target;
  }
  return path;
}

platform::Result<void> WriteInPlace(const std::string& shown, const std::string& target,
                                    std::string_view content) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return SystemFailure("open", shown, errno).error;
  const bool written = WriteAll(fd, content);
  const int err = errno;
  if (::close(fd) != 0 && written) return SystemFailure("close", shown, errno).error;
  if (!written) return SystemFailure("write", shown, err).error;
  return {};
}

}  // namespace

platform::Result<void> WriteFileWhole(const std::string& path, std::string_view content) {
  const std::string target = ResolveLinks(path);
  struct stat st;
  const bool existing = ::stat(target.c_str(), &st) == 0;
  if (existing && S_ISDIR(st.st_mode)) return SystemFailure("open", path, EISDIR).error;
  // Only a regular file that we may write is replaced: a device (such as /dev/null) is written
  // into, and a file we may not write refuses as an in-place write would.
  if (existing &&
      (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
    return WriteInPlace(path, target, content);
  }

  const auto slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = DirName(target) + "/." + base + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  // A folder we may not create files in can still hold a file we may write: write in place.
  if (fd < 0) return WriteInPlace(path, target, content);

  const auto discard = [&] {
    ::close(fd);
    ::unlink(temp.c_str());
  };
  const auto fail = [&](const char* op, int err) -> platform::Result<void> {
    discard();
    return SystemFailure(op, path, err).error;
  };
  if (!WriteAll(fd, content)) return fail("write", errno);
  if (existing) {
    if (::fchmod(fd, st.st_mode & 07777) != 0) return fail("chmod", errno);
    // A replacement we may not give the file's owner would take the file from them.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      discard();
      return WriteInPlace(path, target, content);
    }
  }
  if (::fsync(fd) != 0) return fail("write", errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return SystemFailure("close", path, err).error;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return SystemFailure("rename", path, err).error;
  }
  return {};
}

bool DiskPersistor::Exists() const { return common::file_helpers::FileExists(filePath_); }

platform::Result<void> DiskPersistor::Load(DataInterface& data) {
  std::optional<Failure> failure = MakeDirectories(DirName(filePath_));
  if (!failure) {
    std::string bytes;
    failure = ReadWhole(filePath_, bytes);
    if (!failure) {
      auto decoded = data.Unmarshal(bytes);
      if (decoded) return {};
      failure = Failure{decoded.error(), false};
    }
  }
  if (failure->permission) return failure->error;
  return Save(data);
}

platform::Result<void> DiskPersistor::Save(DataInterface& data) {
  auto bytes = data.Marshal();
  if (!bytes) return bytes.error();
  return WriteFileWhole(filePath_, *bytes);
}

}  // namespace sdk::cirrane::configuration
