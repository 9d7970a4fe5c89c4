#include "platform/terminal/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/file.h"
#include "platform/os/path_error.h"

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

FileWriter::~FileWriter() { (void)Close(); }

Result<void> FileWriter::Close() {
  if (closed_) return {};
  closed_ = true;
  if (::close(Fd()) != 0) return MakeError(std::strerror(errno));
  return {};
}

Result<std::unique_ptr<FileWriter>> OpenForAppend(const std::string& path, unsigned mode) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, mode);
  if (fd < 0) return os::PathError("open", path, errno);
  return std::make_unique<FileWriter>(fd);
}

FdReader& StandardInput() {
  static FdReader in(STDIN_FILENO);
  return in;
}

FdWriter& StandardOutput() {
  static FdWriter out(STDOUT_FILENO);
  return out;
}

FdWriter& StandardError() {
  static FdWriter err(STDERR_FILENO);
  return err;
}

}  // namespace platform::terminal
