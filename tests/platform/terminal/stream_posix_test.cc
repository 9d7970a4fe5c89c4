#include "platform/terminal/stream.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/stream_seam.h"
#include "support/acl.h"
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
        seam::OpenLog(log.string(), seam::SystemAccounts(), [&] { c.swap(secret, log); });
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

// The databases as a case gives them. Only the user who runs and the folder's group are asked
// about: a question about anyone else is a fault.
class FakeAccounts : public seam::Accounts {
 public:
  FakeAccounts(gid_t group, std::optional<gid_t> primary, std::optional<bool> has_member,
               std::optional<bool> anothers)
      : group_(group), primary_(primary), has_member_(has_member), anothers_(anothers) {}
  std::optional<gid_t> PrimaryGroup(uid_t user) const override {
    EXPECT_EQ(user, geteuid());
    return primary_;
  }
  std::optional<bool> HasMember(gid_t group) const override {
    EXPECT_EQ(group, group_);
    return has_member_;
  }
  std::optional<bool> IsAnothersPrimaryGroup(gid_t group, uid_t user) const override {
    EXPECT_EQ(group, group_);
    EXPECT_EQ(user, geteuid());
    return anothers_;
  }

 private:
  gid_t group_;
  std::optional<gid_t> primary_;
  std::optional<bool> has_member_, anothers_;
};

// A folder that its group may write to is the user's alone where that group is the user's
// primary group with no member and no other user's primary group; what the databases cannot
// tell counts as shared. The folder is the user's, of their own group, so any user runs this.
TEST(OpenLog, AFolderOfTheUsersGroupIsTheirsOnlyWhenNoOneElseIsInTheGroup) {
  enum Primary { kTheFolders, kAnother, kUnknown };
  struct Case {
    const char* name;
    unsigned mode;  // of the folder
    Primary primary;
    std::optional<bool> has_member, anothers;
    bool opens;
  };
  const Case cases[] = {
      {"the group is the user's alone", 0775, kTheFolders, false, false, true},
      {"the group has a member", 0775, kTheFolders, true, false, false},
      {"the group is another user's primary group", 0775, kTheFolders, false, true, false},
      {"the group is not the user's primary group", 0775, kAnother, false, false, false},
      {"the user is unknown", 0775, kUnknown, false, false, false},
      {"the group is unknown", 0775, kTheFolders, std::nullopt, false, false},
      {"the walk of the users fails", 0775, kTheFolders, false, std::nullopt, false},
      {"the group may not write, and nothing can be told", 0755, kUnknown, std::nullopt,
       std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const fs::path folder = dir.path() / "logs", log = folder / "t.log";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(c.mode));
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    const std::optional<gid_t> primary = c.primary == kTheFolders ? std::optional(st.st_gid)
                                         : c.primary == kAnother  ? std::optional(st.st_gid + 1)
                                                                  : std::nullopt;
    const FakeAccounts accounts(st.st_gid, primary, c.has_member, c.anothers);

    Result<std::unique_ptr<FileWriter>> opened = seam::OpenLog(log.string(), accounts, {});
    EXPECT_EQ(fs::exists(log), c.opens);
    if (c.opens) {
      EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
    } else if (opened) {
      ADD_FAILURE() << "the log was opened";
    } else {
      EXPECT_EQ(opened.error().message,
                "open " + log.string() + ": other users may remove files from its folder");
    }
  }
}

// Accounts made for one test in the system's databases, and removed with it: a user, the group
// that is their primary group, and a group that has them as its member. The test chooses their
// numbers itself, each free as a user's and as a group's and each apart from the others: the
// tools would give the user the number of their primary group on most machines, and an answer
// that mixed the two up would pass wherever they meet.
class MadeAccounts {
 public:
  MadeAccounts() {
    Remove();
    const std::string uid = std::to_string(user), own_gid = std::to_string(own),
                      team_gid = std::to_string(team);
    made_ = Tool("groupadd", {"-g", own_gid, kPrimary}) == 0 &&
            Tool("groupadd", {"-g", team_gid, kMembers}) == 0 &&
            Tool("useradd", {"-M", "-N", "-s", "/usr/sbin/nologin", "-u", uid, "-g", kPrimary, "-G",
                             kMembers, kUser}) == 0;
  }
  ~MadeAccounts() { Remove(); }
  MadeAccounts(const MadeAccounts&) = delete;
  MadeAccounts& operator=(const MadeAccounts&) = delete;

  bool made() const { return made_; }

  static inline const std::string kUser = "vxng-test-" + std::to_string(::getpid());
  static inline const std::string kPrimary = kUser + "-own", kMembers = kUser + "-team";

  // Declared in this order, so that each is chosen past the one before it.
  const uid_t user = FreeId(kFirstId + static_cast<unsigned>(::getpid()) % 10'000 * 3);
  const gid_t own = FreeId(user + 1);
  const gid_t team = FreeId(own + 1);

 private:
  // Well inside the range the tools give ordinary users and groups, and far from root's.
  static constexpr unsigned kFirstId = 20'000;

  // The first number from `from` on that no user and no group has.
  static unsigned FreeId(unsigned from) {
    while (::getpwuid(from) != nullptr || ::getgrgid(from) != nullptr) ++from;
    return from;
  }
  // The tool's exit code; what it says of a failure goes to the test's output.
  static int Tool(const std::string& name, const std::vector<std::string>& args) {
    const support::RunResult r = support::Run(
        {.args = args, .env = {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}}, "/usr/sbin/" + name);
    if (r.exit_code != 0) std::cerr << name << ": " << r.err;
    return r.exit_code;
  }
  static void Remove() {
    if (::getpwnam(kUser.c_str()) != nullptr) Tool("userdel", {kUser});
    for (const std::string& group : {kMembers, kPrimary}) {
      if (::getgrnam(group.c_str()) != nullptr) Tool("groupdel", {group});
    }
  }

  bool made_ = false;
};

// The system's databases answer each question that the private-group rule asks as they stand,
// both ways, over accounts made for it; making them takes root.
TEST(SystemAccounts, AnswersFromTheUserAndGroupDatabases) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may make accounts";
  const MadeAccounts made;
  ASSERT_TRUE(made.made());
  ASSERT_EQ(::getpwnam(MadeAccounts::kUser.c_str())->pw_uid, made.user);
  ASSERT_EQ(::getgrnam(MadeAccounts::kPrimary.c_str())->gr_gid, made.own);
  ASSERT_EQ(::getgrnam(MadeAccounts::kMembers.c_str())->gr_gid, made.team);
  const seam::Accounts& accounts = seam::SystemAccounts();

  EXPECT_EQ(accounts.PrimaryGroup(made.user), made.own);
  EXPECT_EQ(accounts.HasMember(made.team), true);
  EXPECT_EQ(accounts.HasMember(made.own), false);
  EXPECT_EQ(accounts.IsAnothersPrimaryGroup(made.own, ::geteuid()), true);
  EXPECT_EQ(accounts.IsAnothersPrimaryGroup(made.own, made.user), false);
  EXPECT_EQ(accounts.IsAnothersPrimaryGroup(made.team, ::geteuid()), false);
}

// Under an ACL the group bits are its mask, so a folder 0700 with one reads 0770: what decides is
// whether the ACL lets another user write, and whether it lets the owning group write at all.
TEST(OpenLog, AFolderIsJudgedByItsACLAndNotByItsGroupBits) {
  struct Case {
    const char* name;
    std::string acl;
    bool has_member;  // of the folder's group, which is the user's primary group
    bool opens;
  };
  const Case cases[] = {
      {"another user may write, though the group is the user's alone",
       support::FolderAcl({{support::kAclUser, 7, 12345}}), false, false},
      {"the owning group may not write, though it has a member", support::FolderAcl({}), true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const fs::path folder = dir.path() / "logs", log = folder / "t.log";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0700));
    const int error = support::SetAcl(folder, c.acl);
    if (error == ENOTSUP) GTEST_SKIP() << "the filesystem of " << folder << " keeps no ACL";
    ASSERT_EQ(error, 0) << std::strerror(error);
    ASSERT_EQ(support::Mode(folder), 0770u);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    const FakeAccounts accounts(st.st_gid, st.st_gid, c.has_member, false);

    Result<std::unique_ptr<FileWriter>> opened = seam::OpenLog(log.string(), accounts, {});
    EXPECT_EQ(fs::exists(log), c.opens);
    EXPECT_EQ(static_cast<bool>(opened), c.opens) << (opened ? "" : opened.error().message);
  }
}

}  // namespace
}  // namespace platform::terminal
