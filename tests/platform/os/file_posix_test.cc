#include "platform/os/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/descriptor.h"
#include "support/folder_lock.h"
#include "support/run.h"
#include "support/users.h"

namespace platform::os {
namespace {

namespace fs = std::filesystem;

int Entries(const fs::path& dir) {
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  return entries;
}

TEST(ReadFile, ReadsOnlyRegularFilesWithinTheCap) {
  support::TempDir dir;
  const fs::path p = dir.path() / "f";
  struct Case {
    const char* name;
    std::function<void()> make;  // what stands at p
    std::size_t cap;
    std::string want;  // the content, or the error's message with P for the path
    ErrorKind want_kind;
  };
  const auto file = [&](std::string content) {
    return [&, content] { support::WriteFile(p, content); };
  };
  const auto link = [&](fs::path to) { return [&, to] { fs::create_symlink(to, p); }; };
  const Case cases[] = {
      {"regular file", file("{}\n"), kMaxFileSize, "{}\n", ErrorKind::kGeneric},
      {"at the cap", file("12345"), 5, "12345", ErrorKind::kGeneric},
      {"through a link",
       [&] {
         support::WriteFile(dir.path() / "real", "x");
         fs::create_symlink("real", p);
       },
       kMaxFileSize, "x", ErrorKind::kGeneric},
      {"/dev/null reads as empty", link("/dev/null"), kMaxFileSize, "", ErrorKind::kGeneric},
      {"missing", [] {}, kMaxFileSize, "open P: no such file or directory", ErrorKind::kNotFound},
      {"past the cap", file("123456"), 5, "read P: file is larger than 5 bytes", ErrorKind::kLimit},
      {"past a cap in MiB", file(std::string((1 << 20) + 1, ' ')), 1 << 20,
       "read P: file is larger than 1 MiB", ErrorKind::kLimit},
      {"folder", [&] { fs::create_directory(p); }, kMaxFileSize, "open P: is a directory",
       ErrorKind::kNotRegular},
      {"FIFO, without waiting for a writer", [&] { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       kMaxFileSize, "open P: not a regular file", ErrorKind::kNotRegular},
      {"endless device", link("/dev/zero"), kMaxFileSize, "open P: not a regular file",
       ErrorKind::kNotRegular},
      {"link to itself", link("f"), kMaxFileSize, "open P: too many levels of symbolic links",
       ErrorKind::kNotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(p, ignored);
    fs::remove(dir.path() / "real", ignored);
    c.make();
    Result<std::string> got = ReadFile(p.string(), c.cap);
    if (c.want_kind == ErrorKind::kGeneric) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(*got, c.want);
      continue;
    }
    ASSERT_FALSE(got);
    std::string want = c.want;
    want.replace(want.find('P'), 1, p.string());
    EXPECT_EQ(got.error().message, want);
    EXPECT_EQ(got.error().kind, c.want_kind);
  }
}

TEST(WriteFileWhole, KeepsModesAndLinks) {
  support::TempDir dir;
  const fs::path fresh = dir.path() / "fresh";
  ASSERT_TRUE(WriteFileWhole(fresh.string(), "one", ' '));
  EXPECT_EQ(support::Mode(fresh), 0600u);

  const fs::path shared = dir.path() / "shared";
  support::WriteFile(shared, "old content that is longer");
  ::chmod(shared.c_str(), 0640);
  ASSERT_TRUE(WriteFileWhole(shared.string(), "new", ' '));
  EXPECT_EQ(support::ReadFile(shared), "new");
  EXPECT_EQ(support::Mode(shared), 0640u);

  const fs::path target = dir.path() / "real" / "config.json";
  support::WriteFile(target, "old");
  const fs::path link = dir.path() / "link.json";
  fs::create_symlink("real/config.json", link);
  ASSERT_TRUE(WriteFileWhole(link.string(), "through the link", ' '));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(support::ReadFile(target), "through the link");
  EXPECT_EQ(Entries(dir.path() / "real"), 1) << "no temporary file is left behind";
}

TEST(WriteFileWhole, ALoopOfLinksIsLeftAsItIs) {
  support::TempDir dir;
  const fs::path self = dir.path() / "config.json";
  fs::create_symlink("config.json", self);
  auto written = WriteFileWhole(self.string(), "{}", ' ');
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message,
            "open " + self.string() + ": too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(self));
  EXPECT_EQ(Entries(dir.path()), 1);
}

// A file pointed at a device (say, to throw the host's writes away) is written into, never
// replaced by a regular file.
TEST(WriteFileWhole, WritesIntoADeviceInPlace) {
  support::TempDir dir;
  const fs::path device = dir.path() / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  const fs::path link = dir.path() / "config.json";
  fs::create_symlink(device, link);
  ASSERT_TRUE(WriteFileWhole(link.string(), "{}", ' '));
  ASSERT_TRUE(WriteFileWhole(device.string(), "{}", ' '));
  EXPECT_EQ(*ReplaceFile(device.string(), "{}"), false);
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST(RemoveStaleTemporaries, RemovesOnlyOldCopiesOfTheFile) {
  support::TempDir dir;
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "{}");
  const auto make = [&](const std::string& name, int age_seconds) {
    const fs::path p = dir.path() / name;
    support::WriteFile(p, "copy");
    const timespec times[2] = {{std::time(nullptr) - age_seconds, 0},
                               {std::time(nullptr) - age_seconds, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, 0);
    return p;
  };
  const fs::path stale = make(".config.json.tmp-Ab3dE9", 120);
  const fs::path in_progress = make(".config.json.tmp-Zz9yX8", 5);
  const fs::path other_file = make(".other.json.tmp-Ab3dE9", 120);
  const fs::path longer_name = make(".config.json.tmp-Ab3dE9x", 120);
  const fs::path folder = dir.path() / ".config.json.tmp-Folder";
  fs::create_directory(folder);
  RemoveStaleTemporaries(file.string(), std::chrono::minutes(1));
  EXPECT_FALSE(fs::exists(stale));
  for (const fs::path& kept : {file, in_progress, other_file, longer_name, folder}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  // Through a link, the copies beside the link's target are meant.
  const fs::path link = dir.path() / "link.json";
  fs::create_symlink("config.json", link);
  make(".config.json.tmp-Ab3dE9", 120);
  RemoveStaleTemporaries(link.string(), std::chrono::minutes(1));
  EXPECT_FALSE(fs::exists(stale));
}

// Anyone who can open a folder can hold its lock, so a folder that is not the user's own and
// private is waited for no longer than a file's lock, however long the caller would wait: the
// lock comes back holding nothing while the other still holds it. The cases wait side by side.
TEST(LockFolder, AFolderOthersCanOpenIsWaitedForBriefly) {
  struct Case {
    const char* name;
    mode_t mode;
    bool someone_elses;
  };
  const Case cases[] = {
      {"open to all", 0755, false},     {"open to the group", 0750, false},
      {"writable by all", 0777, false}, {"searchable by others", 0701, false},
      {"someone else's", 0700, true},
  };
  struct Waiting {
    const char* name;
    support::TempDir dir;
    std::future<FolderLock> taking;
    std::unique_ptr<support::HeldFolderLock> other;  // let go first, should a case end early
  };
  std::vector<std::unique_ptr<Waiting>> waiting;
  for (const Case& c : cases) {
    if (c.someone_elses && ::geteuid() != 0) continue;  // only root can give a folder away
    auto& w = *waiting.emplace_back(std::make_unique<Waiting>());
    w.name = c.name;
    ASSERT_EQ(::chmod(w.dir.path().c_str(), c.mode), 0);
    if (c.someone_elses) {
      ASSERT_EQ(::chown(w.dir.path().c_str(), support::kNobody, 0), 0);
    }
    w.other = std::make_unique<support::HeldFolderLock>(w.dir.path());
    w.taking = std::async(std::launch::async, [dir = w.dir.path().string()] {
      return LockFolder(dir, std::chrono::minutes(5));
    });
  }
  for (const auto& w : waiting) {
    SCOPED_TRACE(w->name);
    // The other lets go after a bound that only guards against a hang; a wait as long as asked
    // then shows as the lock taken.
    EXPECT_TRUE(w->taking.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
        << "still waiting";
    w->other.reset();
    const FolderLock lock = w->taking.get();
    EXPECT_FALSE(support::FolderLockHeld(w->dir.path()));
  }
}

using support::BecomeNobody;

pid_t Fork(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(body());
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string TrimBlanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Whose folder holds the file, which decides how WriteFileWhole writes it.
enum class Folder {
  kRoots,    // the writers may not add to it: the file is written into where it is
  kWriters,  // a temporary file is renamed over the file
};

// Writers of a long and a short content, some killed at any moment, and readers between them,
// all as the unprivileged owner of the file: every read and the file afterwards hold one content
// whole. Written in place it may end in blanks and keeps its inode; replaced, it holds exactly one
// content under a new inode, and beside it at most the temporary files of killed writers.
void KillWritersWhileReading(Folder folder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  const bool in_place = folder == Folder::kRoots;
  support::TempDir dir;
  if (in_place) {
    ::chmod(dir.path().c_str(), 0755);
  } else {
    ASSERT_EQ(::chown(dir.path().c_str(), support::kNobody, support::kNobody), 0);
  }
  const fs::path file = dir.path() / "config.json";
  const std::string long_text = "{\"IAMToken\": \"" + std::string(3000, 'a') + "\"}";
  const std::string short_text = "{\"IAMToken\": \"b\"}";
  const auto whole = [&](const std::string& text) {
    const std::string content = in_place ? TrimBlanks(text) : text;
    return content == long_text || content == short_text;
  };
  support::WriteFile(file, long_text);
  ASSERT_EQ(::chown(file.c_str(), support::kNobody, support::kNobody), 0);
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // Held open, the first file keeps its inode number from going to a replacement.
  const Descriptor first(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(first.get(), 0);

  const auto writer = [&](int rounds) {
    return [&, rounds] {
      BecomeNobody();
      for (int i = 0; i < rounds; ++i) {
        if (!WriteFileWhole(file.string(), i % 2 ? short_text : long_text, ' ')) return 1;
      }
      return 0;
    };
  };
  const auto reader = [&] {
    BecomeNobody();
    for (int i = 0; i < 400; ++i) {
      Result<std::string> got = ReadFile(file.string());
      if (!got) return 1;
      if (!whole(*got)) return 2;
    }
    return 0;
  };
  std::vector<pid_t> finishing, killed;
  for (int i = 0; i < 3; ++i) finishing.push_back(Fork(writer(200)));
  for (int i = 0; i < 4; ++i) finishing.push_back(Fork(reader));
  for (int i = 0; i < 6; ++i) killed.push_back(Fork(writer(1'000'000)));
  for (pid_t pid : killed) {
    ::usleep(static_cast<useconds_t>(2000 + 3000 * (pid % 5)));
    ::kill(pid, SIGKILL);
  }
  for (pid_t pid : finishing) EXPECT_EQ(Wait(pid), 0);
  for (pid_t pid : killed) Wait(pid);

  const std::string after = support::ReadFile(file);
  EXPECT_TRUE(whole(after)) << after.substr(0, 80);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  if (in_place) {
    EXPECT_EQ(st.st_ino, before.st_ino) << "written in place, not replaced";
  } else {
    EXPECT_NE(st.st_ino, before.st_ino) << "replaced, not written in place";
  }
  EXPECT_EQ(st.st_uid, support::kNobody);
  EXPECT_EQ(st.st_mode & 07777, before.st_mode & 07777);
  // A writer killed mid-write may leave its temporary file, and nothing else.
  const std::string prefix = ".config.json.tmp-";
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename();
    const bool temporary =
        !in_place && name.starts_with(prefix) && name.size() == prefix.size() + 6;
    EXPECT_TRUE(name == "config.json" || temporary) << "left beside the file: " << name;
  }
}

TEST(WriteFileWhole, InPlaceWritesNeverShowAnEmptyOrPartialFile) {
  KillWritersWhileReading(Folder::kRoots);
}

TEST(WriteFileWhole, ReplacingWritesNeverShowAnEmptyOrPartialFile) {
  KillWritersWhileReading(Folder::kWriters);
}

// Replacing through a temporary file needs only the folder's permission; a file its owner made
// read-only must still refuse the write.
TEST(WriteFileWholeDeathTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  support::TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "kept");
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  ::chmod(file.c_str(), 0400);
  EXPECT_EXIT(
      {
        BecomeNobody();
        auto written = WriteFileWhole(file.string(), "replaced", ' ');
        std::_Exit(!written && written.error().message ==
                                   "open " + file.string() + ": permission denied"
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(support::ReadFile(file), "kept");
}

// A file someone else owns but lets us write is written in place: it stays theirs.
TEST(WriteFileWholeDeathTest, OtherOwnersFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  support::TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "old content");
  ::chmod(file.c_str(), 0666);
  EXPECT_EXIT(
      {
        BecomeNobody();
        const bool replaced = *ReplaceFile(file.string(), "new");
        std::_Exit(!replaced && WriteFileWhole(file.string(), "new", ' ') ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(support::ReadFile(file), "new");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

}  // namespace
}  // namespace platform::os
