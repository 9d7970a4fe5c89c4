#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/os/file.h"
#include "platform/os/process.h"

namespace platform::os {

void EnsureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, the lower ones being open already.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void Stop(std::string_view message) {
  (void)WriteAll(STDERR_FILENO, std::string(message) + "\n");
  std::_Exit(2);
}

}  // namespace platform::os
