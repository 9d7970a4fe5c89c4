#include "platform/terminal/stream.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/stream_seam.h"
#include "support/run.h"

namespace platform::terminal {
namespace {

TEST(FdReader, TheEndOfInputIsAnErrorKindThatReadsEof) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "a", 1), 1);
  close(fds[1]);
  FdReader reader(fds[0]);
  char c = 0;
  Result<std::size_t> first = reader.Read(&c, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(c, 'a');
  Result<std::size_t> end = reader.Read(&c, 1);
  ASSERT_FALSE(end);
  EXPECT_TRUE(IsEof(end.error()));
  EXPECT_EQ(end.error().kind, ErrorKind::kEndOfInput);
  EXPECT_EQ(end.error().message, "EOF");  // what a user reads when it is shown
  close(fds[0]);
}

TEST(IsEof, GoesByTheKindAndNotByTheText) {
  EXPECT_FALSE(IsEof(MakeError("EOF")));
  EXPECT_TRUE(IsEof(MakeError("read failed at the end", ErrorKind::kEndOfInput)));
}

namespace fs = std::filesystem;

// The user's private file is put at the log's name in a shared folder after the name was looked
// at, in the one state that a check of what was opened cannot see: a file of the user's with one
// link. Absent at the look, the name is only ever created; present, it must still be the file
// looked at, in a folder from which no one else removes names. The private file is never written.
TEST(OpenLog, AFileSwappedInBetweenTheLookAndTheOpenNeverTakesTheLog) {
  struct Case {
    const char* name;
    fs::perms shared;  // the mode of the folder that holds the log
    bool present;      // whether a file of the user's stands at the name when it is looked at
    // Changes what stands at `log`; `secret` is the user's private file.
    std::function<void(const fs::path& secret, const fs::path& log)> swap;
    const char* refused;  // the reason, or nullptr when the log is opened
    // What stands at the name once "trace\n" was written to what opened; nullopt for nothing.
    std::optional<std::string> want_log;
  };
  const auto nothing = [](const fs::path&, const fs::path&) {};
  const fs::perms sticky = fs::perms(01777), open = fs::perms(0777);
  const Case cases[] = {
      {"absent, and nothing changes", sticky, false, nothing, nullptr, "trace\n"},
      {"present, and nothing changes", sticky, true, nothing, nullptr, "mine\ntrace\n"},
      {"absent, the private file moved in under the name by a link and an unlink", sticky, false,
       [](const fs::path& secret, const fs::path& log) {
         fs::create_hard_link(secret, log);
         fs::remove(secret);
       },
       "file exists", "private\n"},
      {"present, another file of the user's renamed over it", sticky, true,
       [](const fs::path& secret, const fs::path& log) { fs::rename(secret, log); },
       "the file was replaced while it was being opened", "private\n"},
      {"absent, in a folder that anyone may change", open, false, nothing,
       "other users may remove files from its folder", std::nullopt},
      {"present, in a folder that anyone may change", open, true, nothing,
       "other users may remove files from its folder", "mine\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    fs::create_directory(dir.path() / "private");
    fs::permissions(dir.path() / "private", fs::perms(0700));
    const fs::path secret = dir.path() / "private/secret.log";
    support::WriteFile(secret, "private\n");
    fs::create_directory(dir.path() / "shared");
    fs::permissions(dir.path() / "shared", c.shared);
    const fs::path log = dir.path() / "shared/h.log";
    if (c.present) support::WriteFile(log, "mine\n");

    Result<std::unique_ptr<FileWriter>> opened =
        seam::OpenLog(log.string(), [&] { c.swap(secret, log); });
    // Written through whatever was opened, so that a log taken by the wrong file shows there.
    if (opened) {
      EXPECT_TRUE((*opened)->Write("trace\n"));
    }
    if (c.want_log) {
      EXPECT_EQ(support::ReadFile(log), *c.want_log);
    } else {
      EXPECT_FALSE(fs::exists(log));
    }
    if (c.refused == nullptr) {
      EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
      if (!c.present) {
        EXPECT_EQ(support::Mode(log), 0600u);
      }
    } else if (opened) {
      ADD_FAILURE() << "the log was opened";
    } else {
      EXPECT_EQ(opened.error().message, "open " + log.string() + ": " + c.refused);
    }
  }
}

// A user but root, and their primary group.
struct Account {
  uid_t uid;
  gid_t gid;
};

// A user but root whose primary group has a member or not, and is another user's primary group
// too or not, as the user databases say.
std::optional<Account> UserWhoseGroup(bool has_member, bool is_another_users) {
  std::vector<Account> accounts;
  std::map<gid_t, int> primary_of;  // how many users have each group as their primary group
  setpwent();
  while (const passwd* user = getpwent()) {
    accounts.push_back({user->pw_uid, user->pw_gid});
    ++primary_of[user->pw_gid];
  }
  endpwent();
  for (const Account& account : accounts) {
    const group* entry = getgrgid(account.gid);
    if (account.uid == 0 || entry == nullptr) continue;
    if ((entry->gr_mem[0] != nullptr) == has_member &&
        (primary_of[account.gid] > 1) == is_another_users) {
      return account;
    }
  }
  return std::nullopt;
}

// Whether the user `as` gets a log in a folder of theirs that their primary group may write to:
// the log opened and a file made, or the refusal and none. Takes root.
void ExpectLogInAFolderOfTheirGroup(const Account& as, bool opens) {
  support::TempDir dir;
  fs::permissions(dir.path(), fs::perms(0711));
  const fs::path folder = dir.path() / "logs", log = folder / "t.log";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0775));
  ASSERT_EQ(chown(folder.c_str(), as.uid, as.gid), 0);
  const std::string refusal =
      "open " + log.string() + ": other users may remove files from its folder";
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(as.gid) != 0 || setuid(as.uid) != 0) std::_Exit(3);
    Result<std::unique_ptr<FileWriter>> opened = OpenLog(log.string());
    if (opened) std::_Exit(opens ? 0 : 1);
    std::_Exit(!opens && opened.error().message == refusal ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: not refused as expected, 3: no such user";
  EXPECT_EQ(fs::exists(log), opens);
}

// A folder that its group may write to is the user's alone where that group is the user's
// primary group with no member and no other user's primary group; otherwise someone else may
// remove names there. Judged for the user that runs, whoever that is.
TEST(OpenLog, AFolderOfTheUsersGroupIsTheirsOnlyWhenNoOneElseIsInTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user takes root";
  struct Case {
    const char* name;
    bool has_member, is_another_users;
  };
  const Case cases[] = {
      {"the group is the user's alone", false, false},
      {"the group is another user's primary group too", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Account> user = UserWhoseGroup(c.has_member, c.is_another_users);
    if (!user) GTEST_SKIP() << "no user whose " << c.name;
    ExpectLogInAFolderOfTheirGroup(*user, !c.has_member && !c.is_another_users);
  }
}

TEST(OpenLog, AFolderOfTheUsersGroupWithAMemberIsNotTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user takes root";
  const std::optional<Account> user = UserWhoseGroup(true, false);
  if (!user) GTEST_SKIP() << "no user whose primary group has a member and is no one else's";
  ExpectLogInAFolderOfTheirGroup(*user, false);
}

}  // namespace
}  // namespace platform::terminal
