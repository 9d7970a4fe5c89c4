#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <io.h>
// windows.h names ReplaceFileW so, which is not the function of file.h.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <optional>
#include <random>
#include <utility>

#include "platform/os/file.h"
#include "platform/os/file_parts.h"
#include "platform/os/owner_only.h"
#include "platform/os/path_error.h"
#include "platform/os/wide.h"

namespace platform::os {
namespace {

using parts::kLockWait;
using parts::NotRegular;
using parts::TooLarge;

Error LastError(std::string_view op, const std::string& path) {
  const DWORD code = ::GetLastError();
  return PathError(op, path, ErrnoOf(code, path));
}

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Closes now; false, with the last error telling why, where that failed.
  bool Close() {
    const bool closed = !valid() || ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Every sharing, so that no run of ours keeps another from reading, writing or replacing a file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The whole of a file, locked shared or exclusively; let go when it goes, before the handle is.
class RangeLock {
 public:
  RangeLock(HANDLE file, DWORD flags) : file_(file) {
    held_ = parts::RetryFor(kLockWait, [&] {
      OVERLAPPED at{};
      if (::LockFileEx(file_, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) {
        return parts::Attempt::kDone;
      }
      return ::GetLastError() == ERROR_LOCK_VIOLATION ? parts::Attempt::kBusy
                                                      : parts::Attempt::kFailed;
    });
  }
  ~RangeLock() {
    OVERLAPPED at{};
    if (held_) ::UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &at);
  }
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

 private:
  HANDLE file_;
  bool held_ = false;
};

bool WriteAll(HANDLE file, std::string_view bytes, std::optional<std::uint64_t> offset) {
  while (!bytes.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    OVERLAPPED at{};
    if (offset) {
      at.Offset = static_cast<DWORD>(*offset);
      at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    }
    if (!::WriteFile(file, bytes.data(), size, &written, offset ? &at : nullptr)) return false;
    bytes.remove_prefix(written);
    if (offset) *offset += written;
  }
  return true;
}

Result<std::string> ReadToEnd(const std::string& path, HANDLE file, std::size_t expected,
                              std::size_t max_size) {
  return parts::ReadToEnd(path, expected, max_size,
                          [&](char* buffer, std::size_t size) -> Result<std::size_t> {
                            DWORD n = 0;
                            if (::ReadFile(file, buffer, static_cast<DWORD>(size), &n, nullptr)) {
                              return std::size_t{n};
                            }
                            // The end of a pipe's input.
                            if (::GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
                            return LastError("read", path);
                          });
}

// Opens `path` as a folder may be opened too, so that a folder is told as one.
HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition,
            SECURITY_ATTRIBUTES* security = nullptr) {
  return ::CreateFileW(path.c_str(), access, kShareAll, security, disposition,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<BY_HANDLE_FILE_INFORMATION> Information(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return std::nullopt;
  return information;
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
}

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& information) {
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The path that the open `file` has at the end of its links, made to be opened again.
std::optional<std::wstring> FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::nullopt;
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n);
  }
}

std::wstring FolderOf(const std::wstring& full) { return full.substr(0, full.find_last_of(L'\\')); }

// A name for a temporary file of `target` in its folder, its last six characters drawn at
// random, as mkstemp draws them.
std::wstring TemporaryName(const std::string& target, std::random_device& random) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = parts::TemporaryPrefix(target);
  for (std::size_t i = 0; i < parts::kTemporarySuffix; ++i) {
    name += kLetters[random() % kLetters.size()];
  }
  return Widen(name);
}

// Gives `temporary` what `target` has that the user sees of a file: its attributes and its
// access list. False where the target is not the user's, whose owner a replacement would lose.
bool TakeOver(HANDLE temporary, const std::wstring& target) {
  PSID owner = nullptr;
  PACL access = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &access, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(descriptor, &control, &revision);
  const SECURITY_INFORMATION protection = (control & SE_DACL_PROTECTED) != 0
                                              ? PROTECTED_DACL_SECURITY_INFORMATION
                                              : UNPROTECTED_DACL_SECURITY_INFORMATION;
  const bool taken =
      IsUsers(owner) &&
      ::SetSecurityInfo(temporary, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr,
                        nullptr, access, nullptr) == ERROR_SUCCESS;
  ::LocalFree(descriptor);
  if (!taken) return false;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return attributes == INVALID_FILE_ATTRIBUTES ||
         ::SetFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic);
}

Result<void> WriteInto(const std::string& shown, const std::wstring& target,
                       std::string_view content, char filler) {
  // As Windows refuses it, and Wine run by root would not.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return PathError("open", shown, EACCES);
  }
  OwnerOnly security(kPrivateFile);
  Handle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, security.get(),
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastError("open", shown);
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    if (!WriteAll(file.get(), content, std::nullopt)) return LastError("write", shown);
  } else {
    const RangeLock lock(file.get(), LOCKFILE_EXCLUSIVE_LOCK);
    // Measured under the lock: another writer may have changed it meanwhile.
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(file.get());
    if (!information) return LastError("write", shown);
    const auto write_at = [&](std::size_t offset, std::string_view bytes) {
      return WriteAll(file.get(), bytes, offset);
    };
    if (!parts::OverwriteKeepingLength(SizeOf(*information), content, filler, write_at)) {
      return LastError("write", shown);
    }
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(content.size());
    if (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get()) ||
        !::FlushFileBuffers(file.get())) {
      return LastError("write", shown);
    }
  }
  if (!file.Close()) return LastError("close", shown);
  return {};
}

// Where `path` ends: the file that its links lead to, or `path` itself.
Result<std::wstring> Target(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return wide;
  }
  const Handle end(Open(wide, 0, OPEN_EXISTING));
  if (!end.valid()) {
    // Replacing the last link of a loop would break it and lose what the chain stood for.
    if (::GetLastError() == ERROR_CANT_RESOLVE_FILENAME) return PathError("open", path, ELOOP);
    return wide;  // a link to nothing yet, which an in-place write makes
  }
  return FinalPath(end.get()).value_or(wide);
}

}  // namespace

Result<void> parts::WriteInPlace(const std::string& path, std::string_view content, char filler) {
  // ReplaceFile has found the target already without an error.
  return WriteInto(path, *Target(path), content, filler);
}

bool WriteAll(int fd, std::string_view bytes) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  if (WriteAll(file, bytes, std::nullopt)) return true;
  errno = ErrnoOf(::GetLastError(), "");
  return false;
}

Result<std::string> ReadFile(const std::string& path, std::size_t max_size) {
  try {
    const Handle file(Open(WidePath(path), GENERIC_READ, OPEN_EXISTING));
    if (!file.valid()) return LastError("open", path);
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return NotRegular(path);
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(file.get());
    if (!information) return LastError("read", path);
    if (IsFolder(*information)) return PathError("open", path, EISDIR);
    const std::uint64_t size = SizeOf(*information);
    if (size > max_size) return TooLarge(path, max_size);
    // Our in-place writers hold it exclusively while the file is between two contents.
    const RangeLock lock(file.get(), 0);
    return ReadToEnd(path, file.get(), static_cast<std::size_t>(size), max_size);
  } catch (const std::bad_alloc&) {
    return parts::OutOfMemory(path);
  }
}

Result<std::string> ReadAll(const std::string& path, std::size_t max_size) {
  try {
    const Handle file(Open(WidePath(path), GENERIC_READ, OPEN_EXISTING));
    if (!file.valid()) return LastError("open", path);
    std::size_t expected = 0;
    if (::GetFileType(file.get()) == FILE_TYPE_DISK) {
      const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(file.get());
      if (!information) return LastError("read", path);
      if (IsFolder(*information)) return PathError("read", path, EISDIR);
      expected = static_cast<std::size_t>(std::min<std::uint64_t>(SizeOf(*information), max_size));
    }
    return ReadToEnd(path, file.get(), expected, max_size);
  } catch (const std::bad_alloc&) {
    return parts::OutOfMemory(path);
  }
}

bool Exists(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<void> MakeDirectories(const std::string& dir, unsigned mode) {
  const std::wstring wide = WidePath(dir);
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
    return PathError("mkdir", dir, ENOTDIR);
  }
  const std::string parent = DirName(dir);
  if (parent != dir) {
    if (auto made = MakeDirectories(parent, mode); !made) return made;
  }
  OwnerOnly security(kPrivateFolder);
  if (!::CreateDirectoryW(wide.c_str(), (mode & 077) == 0 ? security.get() : nullptr)) {
    const DWORD code = ::GetLastError();
    attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {};
    }
    return PathError("mkdir", dir, ErrnoOf(code, dir));
  }
  return {};
}

Result<bool> ReplaceFile(const std::string& path, std::string_view content) {
  Result<std::wstring> resolved = Target(path);
  if (!resolved) return resolved.error();
  const std::wstring& target = *resolved;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool existing = attributes != INVALID_FILE_ATTRIBUTES;
  if (existing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return PathError("open", path, EISDIR);
  }
  if (existing) {
    // Only a file on a disk that we may write is replaced; a device is written into.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    const Handle writable(Open(target, GENERIC_WRITE, OPEN_EXISTING));
    if (!writable.valid() || ::GetFileType(writable.get()) != FILE_TYPE_DISK) return false;
  }

  OwnerOnly security(kPrivateFile);
  std::random_device random;
  std::wstring temp;
  Handle file;
  for (int tries = 0; tries < 100 && !file.valid(); ++tries) {
    temp = FolderOf(target) + L"\\" + TemporaryName(Narrow(target), random);
    file = Handle(::CreateFileW(temp.c_str(), GENERIC_WRITE | WRITE_DAC, 0, security.get(),
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (!file.valid()) return false;
  const auto fail = [&](const char* op) -> Result<bool> {
    Error error = LastError(op, path);
    file.Close();
    ::DeleteFileW(temp.c_str());
    return error;
  };
  if (!WriteAll(file.get(), content, std::nullopt)) return fail("write");
  if (existing && !TakeOver(file.get(), target)) {
    file.Close();
    ::DeleteFileW(temp.c_str());
    return false;
  }
  if (!::FlushFileBuffers(file.get())) return fail("write");
  if (!file.Close()) return fail("close");
  // A reader that has the file open keeps it from being replaced for the moment it reads.
  DWORD code = ERROR_SUCCESS;
  const bool moved = parts::RetryFor(kLockWait, [&] {
    if (::MoveFileExW(temp.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return parts::Attempt::kDone;
    }
    code = ::GetLastError();
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ? parts::Attempt::kBusy
                                                                          : parts::Attempt::kFailed;
  });
  if (moved) return true;
  ::DeleteFileW(temp.c_str());
  if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) return false;
  return PathError("rename", path, ErrnoOf(code, path));
}

void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age) {
  Result<std::wstring> target = Target(path);
  if (!target) return;
  const std::string prefix = parts::TemporaryPrefix(Narrow(*target));
  const std::wstring folder = FolderOf(*target) + L"\\";
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW((folder + Widen(prefix) + L"*").c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  };
  const std::uint64_t before = ticks(now) - static_cast<std::uint64_t>(age.count()) * 10'000'000;
  do {
    const std::string name = Narrow(found.cFileName);
    if (!name.starts_with(prefix) || name.size() != prefix.size() + parts::kTemporarySuffix) {
      continue;
    }
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        ticks(found.ftLastWriteTime) >= before) {
      continue;
    }
    ::DeleteFileW((folder + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

namespace {

// The name of the lock on the folder at `final_path`: one per folder however it is written, the
// system's file names being the same in any letter case.
std::wstring LockName(std::wstring final_path) {
  ::CharUpperBuffW(final_path.data(), static_cast<DWORD>(final_path.size()));
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (const wchar_t c : final_path) {
    hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211u;
  }
  wchar_t hex[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 15];
  hex[16] = L'\0';
  return std::wstring(L"Local\\velmora-ng-folder-") + hex;
}

// Whether the lock object `held` was made by the user, not by someone who could hold it.
bool MadeByUser(HANDLE held) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(held, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const bool mine = IsUsers(owner);
  ::LocalFree(descriptor);
  return mine;
}

}  // namespace

FolderLock::~FolderLock() {
  if (held_ == -1) return;
  const auto mutex = reinterpret_cast<HANDLE>(held_);
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : held_(std::exchange(other.held_, -1)) {}

FolderLock LockFolder(const std::string& dir, std::chrono::milliseconds wait) {
  FolderLock lock;
  std::optional<std::wstring> final_path;
  {
    const Handle folder(Open(WidePath(dir), FILE_READ_ATTRIBUTES, OPEN_EXISTING));
    if (!folder.valid()) return lock;
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(folder.get());
    if (!information || !IsFolder(*information)) return lock;
    final_path = FinalPath(folder.get());
  }
  OwnerOnly security(kPrivateObject);
  ::SetLastError(ERROR_SUCCESS);  // set by CreateMutexW only where the object was there
  const HANDLE mutex =
      ::CreateMutexW(security.get(), FALSE, LockName(final_path.value_or(WidePath(dir))).c_str());
  if (mutex == nullptr) return lock;
  // Another user's object of that name may be held by them for as long as they like.
  if (::GetLastError() == ERROR_ALREADY_EXISTS && !MadeByUser(mutex)) {
    wait = std::min<std::chrono::milliseconds>(wait, kLockWait);
  }
  const DWORD waited = ::WaitForSingleObject(
      mutex,
      static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(wait.count(), INFINITE - 1)));
  // An abandoned lock is one whose run ended while holding it: it is ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    ::CloseHandle(mutex);
    return lock;
  }
  lock.held_ = reinterpret_cast<std::intptr_t>(mutex);
  return lock;
}

}  // namespace platform::os
