// Following symbolic links one hop at a time, so that each can be looked at before it is
// followed. POSIX only, and the look at /proc Linux's: Windows' side of a log's opening refuses
// a link at its name instead (platform/terminal).
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/os/descriptor.h"
#include "platform/result.h"

namespace platform::os {

// As many links as the system follows itself in one path.
inline constexpr int kMaxLinkHops = 40;

// What the symbolic link `name` in the folder `dir` (a descriptor, or AT_FDCWD) points to; with
// an empty `name`, the link that `dir` itself was opened on (O_PATH | O_NOFOLLOW). nullopt, with
// errno set, when it cannot be read.
std::optional<std::string> ReadLink(int dir, const char* name);

// Where the chain of symlinks that starts at `path` ends: `path` itself when it is no link, and
// a missing target as named. A chain that loops or goes on too long is an error of kind
// kNotRegular ("too many levels of symbolic links").
Result<std::string> ResolveLinks(const std::string& path);

// What a path ends at: its name in the folder that holds it, open with O_PATH. The name is no
// link (what it names may be missing), or else, with `system_link`, a link in /proc (such as
// /proc/self/fd/2) that only the system can follow, since it leads to an open file and not to a
// path.
struct PathEnd {
  Descriptor folder;
  std::string name;
  bool system_link = false;
};

// Shown each symbolic link before it is followed; the error it gives ends the walk.
using LinkJudge = std::function<std::optional<Error>(const struct stat& link)>;

// Walks `path` as the system would, a component at a time and a link at a time, with every
// link on the way, in a folder or at the end, shown to `judge` first; ".." is the parent of the
// folder reached, as it is for the system. Errors read "open PATH: reason", PATH as given.
Result<PathEnd> WalkPath(const std::string& path, const LinkJudge& judge);

}  // namespace platform::os
