#include "platform/os/links.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/path_error.h"

namespace platform::os {
namespace {

// Puts the components of `path` on `rest`, the first one on top. A path that ends in a slash
// names a folder, as one that ends in "." does.
void Push(std::vector<std::string>& rest, std::string_view path) {
  if (path.ends_with('/')) rest.emplace_back(".");
  std::size_t end = path.size();
  while (end > 0) {
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    if (start < end) rest.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    end = slash;
  }
}

bool OnProc(int folder) {
  struct statfs fs;
  return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

std::optional<std::string> ReadLink(int dir, const char* name) {
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(dir, name, target, sizeof target);
  if (n < 0) return std::nullopt;
  if (static_cast<std::size_t>(n) == sizeof target) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(target, static_cast<std::size_t>(n));
}

Result<std::string> ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    const std::optional<std::string> target = ReadLink(AT_FDCWD, current.c_str());
    if (!target) return current;
    current = target->starts_with('/') ? *target : DirName(current) + "/" + *target;
  }
  // Replacing the last link would break the loop and lose what the chain stood for.
  return PathError("open", path, ELOOP);
}

Result<PathEnd> WalkPath(const std::string& path, const LinkJudge& judge) {
  const auto fail = [&](int err) { return PathError("open", path, err); };
  if (path.empty()) return fail(ENOENT);
  if (path.size() >= PATH_MAX) return fail(ENAMETOOLONG);
  constexpr int kFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;
  const auto start = [&](std::string_view from) {
    return Descriptor(::open(from.starts_with('/') ? "/" : ".", kFolder));
  };
  Descriptor folder = start(path);
  if (folder.get() < 0) return fail(errno);
  // Each folder is held open and the next name is looked up in it, so that a folder swapped for
  // a link once it was looked at changes nothing.
  std::vector<std::string> rest;
  Push(rest, path);
  for (int hops = 0;;) {
    std::string name = std::move(rest.back());
    rest.pop_back();
    const bool last = rest.empty();
    Descriptor at(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (at.get() < 0) {
      if (errno == ENOENT && last) return PathEnd{std::move(folder), std::move(name)};
      return fail(errno);
    }
    struct stat st;
    if (::fstat(at.get(), &st) != 0) return fail(errno);
    if (!S_ISLNK(st.st_mode)) {
      if (last) return PathEnd{std::move(folder), std::move(name)};
      if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
      folder = std::move(at);
      continue;
    }
    if (std::optional<Error> refused = judge(st)) return *refused;
    if (++hops > kMaxLinkHops) return fail(ELOOP);
    // The system's own links lead to open files, which no path names: the system follows them.
    if (OnProc(folder.get())) {
      if (last) return PathEnd{std::move(folder), std::move(name), true};
      Descriptor through(::openat(folder.get(), name.c_str(), kFolder));
      if (through.get() < 0) return fail(errno);
      folder = std::move(through);
      continue;
    }
    const std::optional<std::string> target = ReadLink(at.get(), "");
    if (!target) return fail(errno);
    if (target->empty()) return fail(ENOENT);
    if (target->starts_with('/')) {
      folder = start(*target);
      if (folder.get() < 0) return fail(errno);
    }
    Push(rest, *target);
  }
}

}  // namespace platform::os
