// Byte streams of the terminal: the seams through which the UI, the prompts and the trace log
// read and write, so that tests can put buffers in their place.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::terminal {

// The error that ends every read at the end of input. Callers tell it by its kind; "EOF" is only
// what a user reads when it is shown.
inline constexpr std::string_view kEof = "EOF";

inline Error EofError() { return MakeError(std::string(kEof), ErrorKind::kEndOfInput); }
inline bool IsEof(const Error& error) { return error.kind == ErrorKind::kEndOfInput; }

class Writer {
 public:
  virtual ~Writer() = default;
  // Writes all of `bytes` as one message, so that a process ending right after it loses nothing.
  virtual Result<void> Write(std::string_view bytes) = 0;
};

class Reader {
 public:
  virtual ~Reader() = default;
  // Reads up to `size` bytes. End of input is the error EofError().
  virtual Result<std::size_t> Read(char* buffer, std::size_t size) = 0;
  // The descriptor when this reads a file of the process, else -1.
  virtual int Fd() const { return -1; }
};

// A writer on a file descriptor (the C library's, on Windows); nothing is buffered. A Windows
// console is written the text as UTF-16, so that it shows UTF-8 whatever its code page, with the
// colour sequences as seam::WriteToConsole renders them; anything else gets the bytes unchanged.
class FdWriter : public Writer {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  Result<void> Write(std::string_view bytes) override;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// A reader on a file descriptor. A Windows console is read a line at a time, as UTF-8.
class FdReader : public Reader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  Result<std::size_t> Read(char* buffer, std::size_t size) override;
  int Fd() const override { return fd_; }

 private:
  int fd_;
};

// A writer on a file that it owns and closes.
class FileWriter : public FdWriter {
 public:
  // `stream`: the standard stream that `fd` duplicates, or -1.
  explicit FileWriter(int fd, int stream = -1) : FdWriter(fd), stream_(stream) {}
  ~FileWriter() override;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  Result<void> Close();
  int Stream() const { return stream_; }

 private:
  int stream_;
  bool closed_ = false;
};

// Opens `path` to append a log to it, for reading and writing with every write at the end,
// where that cannot hand the log to someone else or hold the run up: in a folder from which no
// other user may remove files (the user's or root's, written by them alone or also by the user's
// private group, or with the sticky bit set, as /tmp; one whose ACL lets another user or a
// named group write is not), a missing file, created with permission 0600 (one that appears
// there meanwhile is refused), or a regular file of the effective user that has no other hard
// link; a terminal or other character device; or this process's own standard output or error
// under another name (/dev/stderr, a pipe as /dev/fd/2), given as a duplicate of that stream.
// What is opened must be what was looked at. Every symbolic link on the way, in a folder of
// `path` or at its end, is followed only when it belongs to the effective user or to root. The
// user's private group is their primary group when it has no member and is no other user's
// primary group. Anything else is refused, and opening never waits for a reader. The error reads
// "open PATH: reason". On Windows, where a file's ACL says who may remove it, the folder is not
// judged: a file there, or a new one, is opened unless it has another hard link, and a character
// device (a console, NUL) too; a link at the name, a pipe or a folder is refused.
Result<std::unique_ptr<FileWriter>> OpenLog(const std::string& path);

// The process's standard streams, made on first use and kept for the whole process.
FdReader& StandardInput();
FdWriter& StandardOutput();
FdWriter& StandardError();

}  // namespace platform::terminal
