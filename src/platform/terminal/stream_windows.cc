#include <windows.h>
// After windows.h, which they need.
#include <io.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/owner_only.h"
#include "platform/os/path_error.h"
#include "platform/os/wide.h"
#include "platform/terminal/console_seam.h"
#include "platform/terminal/console_windows.h"
#include "platform/terminal/stream.h"

namespace platform::terminal {
namespace {

// The most one call of WriteFile or WriteConsoleW is given; larger texts take several.
constexpr std::size_t kMostBytes = std::size_t{1} << 30;
constexpr std::size_t kMostCharacters = 8192;

// Whether the process's console interprets colour sequences in its virtual-terminal mode: some
// take the mode and show the sequences as text still. Asked once, of a screen buffer of its own
// that is never shown: a sequence that is interpreted moves its cursor nowhere.
bool InterpretsSequences() {
  static const bool kInterprets = [] {
    const HANDLE buffer = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    DWORD written = 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    const bool interprets = ::GetConsoleMode(buffer, &mode) &&
                            ::SetConsoleMode(buffer, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
                            ::WriteConsoleW(buffer, L"\x1b[0m", 4, &written, nullptr) &&
                            ::GetConsoleScreenBufferInfo(buffer, &info) &&
                            info.dwCursorPosition.X == 0 && info.dwCursorPosition.Y == 0;
    ::CloseHandle(buffer);
    return interprets;
  }();
  return kInterprets;
}

class SystemConsole : public seam::Console {
 public:
  explicit SystemConsole(HANDLE handle) : handle_(handle) {}

  std::optional<std::uint32_t> Mode() override {
    DWORD mode = 0;
    if (!::GetConsoleMode(handle_, &mode)) return std::nullopt;
    return mode;
  }
  bool SetMode(std::uint32_t mode) override {
    // A console that takes the mode and still shows the sequences as text refuses it in effect.
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 && !InterpretsSequences()) return false;
    return ::SetConsoleMode(handle_, mode) != 0;
  }
  std::optional<std::uint16_t> Attributes() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(handle_, &info)) return std::nullopt;
    return info.wAttributes;
  }
  bool SetAttributes(std::uint16_t attributes) override {
    return ::SetConsoleTextAttribute(handle_, attributes) != 0;
  }
  bool Write(std::wstring_view text) override {
    while (!text.empty()) {
      std::size_t size = std::min(text.size(), kMostCharacters);
      // A surrogate pair stays within one call.
      if (size < text.size() && IS_HIGH_SURROGATE(text[size - 1])) --size;
      DWORD written = 0;
      if (!::WriteConsoleW(handle_, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
          written == 0) {
        return false;
      }
      text.remove_prefix(written);
    }
    return true;
  }

 private:
  HANDLE handle_;
};

constexpr std::uint16_t kForeground = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// The length of the control sequence (ESC, "[", parameters, intermediates, a final byte) that
// starts `text`, or 0 where none is complete there.
std::size_t SequenceLength(std::string_view text) {
  if (text.size() < 2 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t end = 2;
  while (end < text.size() && text[end] >= 0x30 && text[end] <= 0x3f) ++end;
  while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2f) ++end;
  if (end < text.size() && text[end] >= 0x40 && text[end] <= 0x7e) return end + 1;
  return 0;
}

// The attributes after the colour sequence `sequence` on `current`, where a reset gives `found`:
// the eight colours and bold (the bright form of the colour). A sequence of anything else changes
// nothing.
std::uint16_t Apply(std::string_view sequence, std::uint16_t current, std::uint16_t found) {
  if (sequence.back() != 'm') return current;
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  std::vector<int> values;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    const std::string_view value = parameters.substr(0, end);
    if (value.empty()) {
      values.push_back(0);
    } else if (value.size() > 2 || value.find_first_not_of("0123456789") != value.npos) {
      return current;
    } else {
      values.push_back(std::stoi(std::string(value)));
    }
    if (end == parameters.size()) break;
    parameters.remove_prefix(end + 1);
  }
  std::uint16_t next = current;
  for (const int value : values) {
    if (value == 0) {
      next = found;
    } else if (value == 1) {
      next |= FOREGROUND_INTENSITY;
    } else if (value >= 30 && value <= 37) {
      // The sequences number red, green and blue as bits 0, 1 and 2; the console the other way.
      const int colour = value - 30;
      next = static_cast<std::uint16_t>(
          (next & ~kForeground) | ((colour & 1) != 0 ? FOREGROUND_RED : 0) |
          ((colour & 2) != 0 ? FOREGROUND_GREEN : 0) | ((colour & 4) != 0 ? FOREGROUND_BLUE : 0));
    } else {
      return current;
    }
  }
  return next;
}

Error OpenError(const std::string& path, DWORD code) {
  return os::PathError("open", path, os::ErrnoOf(code, path));
}

Error Refused(const std::string& path, std::string_view reason) {
  return MakeError("open " + path + ": " + std::string(reason), ErrorKind::kPermission);
}

// The standard output or error that the disk file `file` is, or -1.
int OwnStream(const BY_HANDLE_FILE_INFORMATION& file) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    BY_HANDLE_FILE_INFORMATION own;
    const HANDLE handle = HandleOf(fd);
    if (handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK &&
        ::GetFileInformationByHandle(handle, &own) &&
        own.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
        own.nFileIndexHigh == file.nFileIndexHigh && own.nFileIndexLow == file.nFileIndexLow) {
      return fd;
    }
  }
  return -1;
}

// A read of the console, handed out a line at a time as the console gives it. A process has
// one console, so the line under way is the process's.
Result<std::size_t> ReadConsoleBytes(HANDLE console, char* buffer, std::size_t size) {
  static std::string pending;
  if (pending.empty()) {
    Result<std::string> line = ReadConsoleLine(console);
    if (!line) return line.error();
    // Interrupted: the run ends as Windows ends it on Ctrl-C, and not with the half-read answer.
    if (line->empty()) ::ExitProcess(STATUS_CONTROL_C_EXIT);
    pending = std::move(*line);
  }
  const std::size_t n = std::min(size, pending.size());
  pending.copy(buffer, n);
  pending.erase(0, n);
  return n;
}

}  // namespace

Result<void> seam::WriteToConsole(Console& console, std::string_view bytes) {
  const std::optional<std::uint32_t> mode = console.Mode();
  if (!mode) return SystemError(::GetLastError());
  // Switched on for this write alone, so that the console is left as it was found; asked for
  // also where the mode is on already, since a console may take the mode and not interpret.
  const bool was_on = (*mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  if (console.SetMode(*mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    const bool written = console.Write(os::Widen(bytes));
    const DWORD error = ::GetLastError();
    if (!was_on) (void)console.SetMode(*mode);
    if (!written) return SystemError(error);
    return {};
  }
  const std::uint16_t found = console.Attributes().value_or(kForeground);
  std::uint16_t current = found;
  bool written = true;
  std::size_t text = 0;
  for (std::size_t at = 0; at < bytes.size() && written;) {
    const std::size_t length = SequenceLength(bytes.substr(at));
    if (length == 0) {
      ++at;
      continue;
    }
    if (at > text) written = console.Write(os::Widen(bytes.substr(text, at - text)));
    const std::uint16_t next = Apply(bytes.substr(at, length), current, found);
    if (written && next != current) written = console.SetAttributes(next);
    current = next;
    at += length;
    text = at;
  }
  if (written && text < bytes.size()) written = console.Write(os::Widen(bytes.substr(text)));
  const DWORD error = ::GetLastError();
  if (current != found) (void)console.SetAttributes(found);
  if (!written) return SystemError(error);
  return {};
}

// A console is written its text as UTF-16, which it shows whatever its code page; anything else
// (a file, a pipe) is given the bytes unchanged.
Result<void> FdWriter::Write(std::string_view bytes) {
  const HANDLE handle = HandleOf(fd_);
  if (IsConsole(handle)) {
    SystemConsole console(handle);
    return seam::WriteToConsole(console, bytes);
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMostBytes)),
                     &written, nullptr)) {
      return SystemError(::GetLastError());
    }
    bytes.remove_prefix(written);
  }
  return {};
}

Result<std::size_t> FdReader::Read(char* buffer, std::size_t size) {
  const HANDLE handle = HandleOf(fd_);
  if (IsConsole(handle)) return ReadConsoleBytes(handle, buffer, size);
  DWORD n = 0;
  if (!::ReadFile(handle, buffer, static_cast<DWORD>(std::min(size, kMostBytes)), &n, nullptr)) {
    const DWORD error = ::GetLastError();
    // The writer of a pipe has closed it.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return EofError();
    return SystemError(error);
  }
  if (n == 0) return EofError();
  return static_cast<std::size_t>(n);
}

Result<void> FileWriter::Close() {
  if (closed_) return {};
  closed_ = true;
  if (::_close(Fd()) != 0) return MakeError(std::strerror(errno));
  return {};
}

// Windows has no counterpart of the POSIX side's folder rule: who may remove or rename a file is
// the file's own ACL's say, and a new file takes its folder's inherited ACL.
Result<std::unique_ptr<FileWriter>> OpenLog(const std::string& path) {
  const std::wstring name = os::WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return os::PathError("open", path, EISDIR);
  }
  // A link at the name is opened itself, to be refused: where it leads is its maker's choice.
  const auto open = [&](DWORD disposition, SECURITY_ATTRIBUTES* security) {
    return ::CreateFileW(name.c_str(), FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, security,
                         disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
  };
  // A new log is the user's alone, as a mode of 0600 makes it.
  os::OwnerOnly security(os::kPrivateFile);
  HANDLE handle = open(CREATE_NEW, security.get());
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS) {
    handle = open(OPEN_EXISTING, nullptr);
  }
  const DWORD error = ::GetLastError();
  if (handle == INVALID_HANDLE_VALUE) return OpenError(path, error);
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd < 0) {
    ::CloseHandle(handle);
    return MakeError("open " + path + ": " + std::strerror(errno));
  }
  auto file = std::make_unique<FileWriter>(fd);
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_CHAR) return file;
  BY_HANDLE_FILE_INFORMATION info;
  if (type != FILE_TYPE_DISK) return Refused(path, "not a regular file or a terminal");
  if (!::GetFileInformationByHandle(handle, &info)) return OpenError(path, ::GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return Refused(path, "the name is a link");
  }
  if (const int stream = OwnStream(info); stream >= 0) {
    const int duplicate = ::_dup(stream);
    if (duplicate < 0) return MakeError("open " + path + ": " + std::strerror(errno));
    return std::make_unique<FileWriter>(duplicate, stream);
  }
  if (info.nNumberOfLinks > 1) return Refused(path, "the file has more than one hard link");
  return file;
}

}  // namespace platform::terminal
