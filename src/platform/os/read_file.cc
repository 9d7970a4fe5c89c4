/*
 * Reads a file chunk by chunk until read gives 0, never asking for its size; a short read is not
 * taken for the end.
 */
#include "platform/os/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/path_error.h"

namespace platform::os {

Result<std::string> ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PathError("open", path, errno);
  std::string content;
  char chunk[65536];
  ssize_t got = 0;
  while ((got = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (got > 0) {
      content.append(chunk, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      // Kept before close, which may set errno itself.
      const int err = errno;
      ::close(fd);
      return PathError("read", path, err);
    }
  }
  ::close(fd);
  return content;
}

}  // namespace platform::os
