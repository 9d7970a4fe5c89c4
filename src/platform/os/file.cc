/*
 * Holds the file logic that needs no system call of its own: splitting paths, choosing between the
 * two ways to write, and loops that get their system calls as callbacks. WriteFileWhole() tries a
 * replacement first and falls back to writing in place. The helpers in `parts` keep the retry,
 * size limit and overwrite rules in one place for the code that supplies those callbacks.
 */
#include "platform/os/file.h"

#include <algorithm>
#include <thread>

#include "platform/os/file_parts.h"
#include "platform/text/size.h"

namespace platform::os {
namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

// The length of the root that `path` starts with ("/", or Windows' "C:\"), which no name follows.
std::size_t RootLength(const std::string& path) {
#ifdef _WIN32
  if (path.size() >= 3 && path[1] == ':' && kSeparators.find(path[2]) != std::string::npos)
    return 3;
#endif
  return !path.empty() && kSeparators.find(path[0]) != std::string::npos ? 1 : 0;
}

}  // namespace

std::string DirName(const std::string& path) {
  const auto slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  const std::size_t root = RootLength(path);
  // For "/c" the slash at 0 lies inside the root of length 1, so "/" is kept instead of an empty
  // string.
  if (slash < root) return path.substr(0, root);
  return path.substr(0, slash);
}

Result<void> WriteFileWhole(const std::string& path, std::string_view content, char filler) {
  Result<bool> replaced = ReplaceFile(path, content);
  // An error ends the write here; only a plain false, meaning nothing was written, leads to the
  // fallback.
  if (!replaced) return replaced.error();
  if (*replaced) return {};
  return parts::WriteInPlace(path, content, filler);
}

namespace parts {

// Tries at least once, even with a zero wait, and may overrun the deadline by one sleep and one
// attempt. Only kBusy is retried.
bool RetryFor(std::chrono::milliseconds wait, const std::function<Attempt()>& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const Attempt made = attempt();
    if (made != Attempt::kBusy) return made == Attempt::kDone;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// "/etc/app.json" gives ".app.json.tmp-".
std::string TemporaryPrefix(const std::string& target) {
  const auto slash = target.find_last_of(kSeparators);
  return "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp-";
}

Error TooLarge(const std::string& path, std::size_t max_size) {
  return MakeError("read " + path + ": file is larger than " + text::SizeText(max_size),
                   ErrorKind::kLimit);
}

Error NotRegular(const std::string& path) {
  return MakeError("open " + path + ": not a regular file", ErrorKind::kNotRegular);
}

Error OutOfMemory(const std::string& path) {
  return MakeError("read " + path + ": out of memory", ErrorKind::kLimit);
}

Result<std::string> ReadToEnd(const std::string& path, std::size_t expected, std::size_t max_size,
                              const std::function<Result<std::size_t>(char*, std::size_t)>& read) {
  std::string content;
  // `expected` is only a hint for the allocation, capped so that a huge measured size reserves no
  // more than the limit.
  content.reserve(std::min(expected, max_size));
  char buffer[65536];
  for (;;) {
    Result<std::size_t> n = read(buffer, sizeof buffer);
    if (!n) return n.error();
    if (*n == 0) return content;
    // The file may have grown since it was measured.
    if (content.size() + *n > max_size) return TooLarge(path, max_size);
    content.append(buffer, *n);
  }
}

// The file is never shortened here. With 10 old bytes and 4 new ones, the 4 are written with 6
// fillers after them, in one write_at call.
bool OverwriteKeepingLength(std::size_t old_size, std::string_view content, char filler,
                            const std::function<bool(std::size_t, std::string_view)>& write_at) {
  // Growing comes first, so a failure such as a full disk shows before any old byte is
  // overwritten.
  if (content.size() > old_size &&
      !write_at(old_size, std::string(content.size() - old_size, filler))) {
    return false;
  }
  std::string padded(content);
  if (padded.size() < old_size) padded.append(old_size - padded.size(), filler);
  return write_at(0, padded);
}

}  // namespace parts
}  // namespace platform::os
