#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/os/file.h"
#include "platform/os/wide.h"
#include "support/run.h"

namespace platform::os {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The names in `folder`, as the system lists them.
std::vector<std::wstring> Entries(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

// The access list of `path` in the system's notation, and whether it is kept from its folder's.
std::wstring AccessList(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(WidePath(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return L"unreadable";
  }
  LPWSTR text = nullptr;
  ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
  std::wstring list = text != nullptr ? text : L"";
  ::LocalFree(text);
  ::LocalFree(descriptor);
  return list;
}

std::wstring UserSid() {
  HANDLE token = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
  char buffer[256];
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  ::CloseHandle(token);
  LPWSTR text = nullptr;
  ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
  std::wstring sid = text;
  ::LocalFree(text);
  return sid;
}

// Folders named outside ASCII, and a path past Windows' classic limit of 260 characters, are
// made, written, replaced and read under the names they were given.
TEST(FileOnWindows, NamesOutsideAsciiAndLongPathsWork) {
  support::TempDir dir;
  const std::string base = Utf8(dir.path());
  const std::string long_part =
      std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(120, 'c');
  const struct {
    const char* name;
    std::string folder;
    std::wstring wide;  // the folder's last name as Windows is to hold it
  } cases[] = {
      {"Zoë", base + "\\Zo\xC3\xAB", L"Zo\u00EB"},
      {"日本", base + "/\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
      {"past 260 characters", base + "\\" + long_part, std::wstring(120, L'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.folder + "\\config.json";
    ASSERT_TRUE(MakeDirectories(c.folder));
    EXPECT_TRUE(Exists(c.folder));
    const std::vector<std::wstring> made = Entries(DirName(c.folder));
    EXPECT_NE(std::find(made.begin(), made.end(), c.wide), made.end());
    ASSERT_TRUE(WriteFileWhole(file, "{\"a\": \"first and longer\"}", ' '));
    ASSERT_TRUE(WriteFileWhole(file, "{}", ' '));  // replacing the file that is there now
    Result<std::string> read = ReadFile(file);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, "{}");
    EXPECT_EQ(Entries(c.folder), std::vector<std::wstring>{L"config.json"})
        << "no temporary file is left behind";
    EXPECT_TRUE(LockFolder(c.folder, std::chrono::seconds(5)).Held());
  }
}

// The failures read as Linux words them, a file in the place of a folder included.
TEST(FileOnWindows, FailuresReadAsOnLinux) {
  support::TempDir dir;
  const std::string base = Utf8(dir.path());
  const std::string file = base + "\\file";
  ASSERT_TRUE(WriteFileWhole(file, "12345", ' '));
  ASSERT_TRUE(MakeDirectories(base + "\\folder"));
  const struct {
    const char* name;
    std::function<Error()> call;
    std::string want;
    ErrorKind kind;
  } cases[] = {
      {"missing", [&] { return ReadFile(base + "\\missing").error(); },
       "open " + base + "\\missing: no such file or directory", ErrorKind::kNotFound},
      {"a folder", [&] { return ReadFile(base + "\\folder").error(); },
       "open " + base + "\\folder: is a directory", ErrorKind::kNotRegular},
      {"past the cap", [&] { return ReadFile(file, 4).error(); },
       "read " + file + ": file is larger than 4 bytes", ErrorKind::kLimit},
      {"a device", [&] { return ReadFile("NUL").error(); }, "open NUL: not a regular file",
       ErrorKind::kNotRegular},
      {"a folder made where a file is", [&] { return MakeDirectories(file + "\\sub").error(); },
       "mkdir " + file + ": not a directory", ErrorKind::kGeneric},
      {"a file written where a folder should be",
       [&] { return WriteFileWhole(file + "\\config.json", "{}", ' ').error(); },
       "open " + file + "\\config.json: not a directory", ErrorKind::kGeneric},
      {"a file read where a folder should be",
       [&] { return ReadFile(file + "\\config.json").error(); },
       "open " + file + "\\config.json: not a directory", ErrorKind::kGeneric},
      {"a folder written as a file",
       [&] { return WriteFileWhole(base + "\\folder", "{}", ' ').error(); },
       "open " + base + "\\folder: is a directory", ErrorKind::kNotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Error error = c.call();
    EXPECT_EQ(error.message, c.want);
    EXPECT_EQ(error.kind, c.kind);
  }
}

// A new file and folder are the user's alone, as 0600 and 0700 make them on Linux; a file that
// is there keeps its access list.
TEST(FileOnWindows, NewFilesAreTheUsersAloneAndOldOnesKeepTheirAccess) {
  support::TempDir dir;
  const std::string base = Utf8(dir.path());
  const std::wstring mine = L"D:P(A;;FA;;;" + UserSid() + L")";
  const auto set_list = [](const std::string& path, const std::wstring& list) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(list.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
      return false;
    }
    const bool set =
        ::SetFileSecurityW(WidePath(path).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    return set;
  };
  const std::string probe = base + "\\probe";
  ASSERT_TRUE(WriteFileWhole(probe, "", ' '));
  if (!set_list(probe, mine) || AccessList(probe) != mine) {
    GTEST_SKIP() << "the file system here keeps no access list of its own (Wine's does not)";
  }
  ASSERT_TRUE(MakeDirectories(base + "\\private"));
  EXPECT_EQ(AccessList(base + "\\private"), L"D:P(A;OICI;FA;;;" + UserSid() + L")");
  const std::string fresh = base + "\\fresh.json";
  ASSERT_TRUE(WriteFileWhole(fresh, "{}", ' '));
  EXPECT_EQ(AccessList(fresh), mine);

  const std::string shared = base + "\\shared.json";
  ASSERT_TRUE(WriteFileWhole(shared, "old", ' '));
  const std::wstring readable = L"D:P(A;;FA;;;" + UserSid() + L")(A;;FR;;;WD)";
  ASSERT_TRUE(set_list(shared, readable));
  ASSERT_TRUE(WriteFileWhole(shared, "new", ' '));
  EXPECT_EQ(*ReadFile(shared), "new");
  EXPECT_EQ(AccessList(shared), readable);
}

// A file that is there keeps its attributes when it is replaced, and one made read-only is not
// written.
TEST(FileOnWindows, AFileKeepsItsAttributes) {
  support::TempDir dir;
  const std::string base = Utf8(dir.path());
  const std::string hidden = base + "\\hidden.json";
  ASSERT_TRUE(WriteFileWhole(hidden, "old", ' '));
  ASSERT_TRUE(::SetFileAttributesW(WidePath(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(WriteFileWhole(hidden, "new", ' '));
  EXPECT_EQ(*ReadFile(hidden), "new");
  EXPECT_NE(::GetFileAttributesW(WidePath(hidden).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Entries(base).size(), 1u) << "replaced, and nothing left beside it";

  const std::string kept = base + "\\kept.json";
  ASSERT_TRUE(WriteFileWhole(kept, "kept", ' '));
  ASSERT_TRUE(::SetFileAttributesW(WidePath(kept).c_str(), FILE_ATTRIBUTE_READONLY));
  const Result<void> written = WriteFileWhole(kept, "replaced", ' ');
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, "open " + kept + ": permission denied");
  EXPECT_EQ(*ReadFile(kept), "kept");
  ::SetFileAttributesW(WidePath(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The lock holds across threads as across runs, whichever way the folder is written, and one
// that cannot be had in time holds nothing.
TEST(FileOnWindows, AFolderLockIsOnePerFolder) {
  support::TempDir dir;
  const std::string base = Utf8(dir.path());
  std::string forward = base;
  for (char& c : forward) c = c == '\\' ? '/' : c;
  std::promise<void> let_go;
  std::promise<void> taken;
  std::thread other([&] {
    const FolderLock held = LockFolder(base, std::chrono::seconds(5));
    EXPECT_TRUE(held.Held());
    taken.set_value();
    let_go.get_future().wait();
  });
  taken.get_future().wait();
  for (const std::string& spelling : {base, forward + "/", base + "\\.\\"}) {
    SCOPED_TRACE(spelling);
    EXPECT_FALSE(LockFolder(spelling, std::chrono::milliseconds(50)).Held());
  }
  const std::string other_folder = base + "\\other";
  ASSERT_TRUE(MakeDirectories(other_folder));
  EXPECT_TRUE(LockFolder(other_folder, std::chrono::milliseconds(0)).Held());
  EXPECT_FALSE(LockFolder(base + "\\missing", std::chrono::seconds(5)).Held());
  let_go.set_value();
  other.join();
  EXPECT_TRUE(LockFolder(base, std::chrono::seconds(5)).Held());
}

// Writers of a long and a short content and readers between them, each on handles of its own as
// a run has them: every read and the file afterwards hold one content whole, and no temporary
// file is left beside it. Held open by another program, the file cannot be replaced (Windows
// moves nothing over an open file) and is written in place after a wait.
TEST(FileOnWindows, ParallelWritersAndReadersSeeOneContentWhole) {
  const struct {
    const char* name;
    bool held_open;
    int rounds;
  } cases[] = {
      {"replaced", false, 30},
      {"written in place", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const std::string file = Utf8(dir.path()) + "\\config.json";
    const std::string long_text = "{\"IAMToken\": \"" + std::string(3000, 'a') + "\"}";
    const std::string short_text = "{\"IAMToken\": \"b\"}";
    ASSERT_TRUE(WriteFileWhole(file, long_text, ' '));
    HANDLE other = INVALID_HANDLE_VALUE;
    if (c.held_open) {
      other = ::CreateFileW(WidePath(file).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(other, INVALID_HANDLE_VALUE);
    }
    std::atomic<int> failed_writes = 0, failed_reads = 0, partial_reads = 0;
    std::atomic<bool> writing = true;
    std::vector<std::thread> writers, readers;
    for (int i = 0; i < 3; ++i) {
      writers.emplace_back([&] {
        for (int round = 0; round < c.rounds; ++round) {
          if (!WriteFileWhole(file, round % 2 ? short_text : long_text, ' ')) ++failed_writes;
        }
      });
    }
    for (int i = 0; i < 3; ++i) {
      readers.emplace_back([&] {
        for (int round = 0; round < 50 || writing; ++round) {
          const Result<std::string> read = ReadFile(file);
          if (!read) {
            ++failed_reads;
          } else if (*read != long_text && *read != short_text) {
            ++partial_reads;
          }
          // As runs read, now and then: a reader that never lets go would starve the writers.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
    }
    for (std::thread& thread : writers) thread.join();
    writing = false;
    for (std::thread& thread : readers) thread.join();
    if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
    EXPECT_EQ(failed_writes, 0);
    EXPECT_EQ(failed_reads, 0);
    EXPECT_EQ(partial_reads, 0);
    const std::string after = *ReadFile(file);
    EXPECT_TRUE(after == long_text || after == short_text) << after.substr(0, 80);
    EXPECT_EQ(Entries(Utf8(dir.path())), std::vector<std::wstring>{L"config.json"});
  }
}

// A C runtime descriptor opened as text still gets its bytes as they are: "\n" stays "\n".
TEST(FileOnWindows, WriteAllAddsNoLineEnds) {
  support::TempDir dir;
  const std::string file = Utf8(dir.path()) + "\\out.txt";
  const int fd = ::_wopen(WidePath(file).c_str(), _O_WRONLY | _O_CREAT | _O_TEXT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(WriteAll(fd, "one\ntwo\n"));
  ::_close(fd);
  EXPECT_EQ(*ReadFile(file), "one\ntwo\n");
}

}  // namespace
}  // namespace platform::os
