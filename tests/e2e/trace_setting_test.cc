// Where a run's trace goes: the trace variables first, the host's setting when they are empty,
// and only into what is the user's own.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/windows_program.h"
#include "support/acl.h"
#include "support/run.h"
#include "support/users.h"

namespace {

namespace fs = std::filesystem;

TEST(TraceSetting, VariableWinsOverTheHostsSetting) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;  // "@" stands for the home folder
    bool want_env_log;
    bool want_config_log;
  };
  const Case cases[] = {
      {"variable names a file", {{"NIMBREL_TRACE", "@/env.log"}}, true, false},
      {"older variable", {{"NIMBREL_TRACE", ""}, {"CIRRANE_TRACE", "@/env.log"}}, true, false},
      {"variable says false", {{"NIMBREL_TRACE", "false"}}, false, false},
      {"no variable", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempHome home;
    const std::string h = home.path().string();
    support::WriteFile(home.path() / ".nimbrel/config.json", R"({"Trace":")" + h + R"(/cfg.log"})");
    for (auto [key, value] : c.env) {
      if (!value.empty() && value[0] == '@') value = h + value.substr(1);
      home.env[key] = value;
    }
    auto r = home.Run({"images", "--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
    EXPECT_EQ(fs::exists(home.path() / "env.log"), c.want_env_log);
    EXPECT_EQ(fs::exists(home.path() / "cfg.log"), c.want_config_log);
    for (const char* log : {"env.log", "cfg.log"}) {
      if (fs::exists(home.path() / log) && !e2e::WindowsProgram()) {
        EXPECT_EQ(support::Mode(home.path() / log), 0600u);
      }
    }
  }
}

// The path is a setting, and shown as data: a control in it is written out, a line feed too.
TEST(TraceSetting, AFileThatCannotBeMadeIsReportedAndTheCommandStillRuns) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "a line feed is in no Windows name, which Windows refuses before it looks for "
                    "the folder";
  const std::pair<std::string, std::string> names[] = {{"t.log", "t.log"},
                                                       {"t\n.log", "t\\n.log"},
                                                       {"t\r\n.log", "t\\r\\n.log"},
                                                       {"t\x1b[2J.log", "t\\x1b[2J.log"}};
  for (const auto& [name, shown] : names) {
    SCOPED_TRACE(shown);
    support::TempHome home;
    const std::string folder = (home.path() / "missing/").string();
    home.env["NIMBREL_TRACE"] = folder + name;
    auto r = home.Run({"images", "--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("NAME:\nimages - ", 0), 0u) << r.out;
    EXPECT_EQ(r.err.rfind("An error occurred when creating log file '" + folder + shown +
                              "':\nopen " + folder + shown + ": no such file or directory\n\n",
                          0),
              0u)
        << r.err;
  }
}

// A regions answer of well over the 64 KiB that a pipe holds.
std::string ManyRegions() {
  std::string body = R"({"regions":[)";
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) body += ',';
    body += R"({"name":"region-)" + std::to_string(i) +
            R"(","endpoint":"https://a","status":"available"})";
  }
  return body + "]}";
}

// The message that says why the trace is not where the setting names it, before the trace.
std::string Refusal(const std::string& path, const std::string& reason) {
  return "An error occurred when creating log file '" + path + "':\nopen " + path + ": " + reason +
         "\n\n";
}

struct Target {
  const char* name;
  // Makes what stands at the path in `dir` and gives the setting.
  std::function<std::string(const fs::path& dir)> make;
  const char* refused;  // the reason given on standard error; nullptr when the trace goes there
  enum Where { kStandardError, kNowhere, kTheFile } where;
  // What must hold of `dir` after the run.
  std::function<void(const fs::path& dir)> check = [](const fs::path&) {};
};

// Runs the plug-in twice with the trace set where `t` makes it: every run gives the same answer,
// and a file that takes the trace keeps what it held, the first run's lines among it, before the
// second run's.
void RunWithTraceAt(const Target& t) {
  SCOPED_TRACE(t.name);
  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, ManyRegions());
  e2e::ApiHome home(api);
  const std::string setting = t.make(home.path());
  home.env["NIMBREL_TRACE"] = setting;
  std::string held = t.where == Target::kTheFile && fs::exists(setting) ? support::ReadFile(setting)
                                                                        : std::string();
  for (const char* run : {"the first run", "the second run"}) {
    SCOPED_TRACE(run);
    auto r = home.Run({"regions"});
    EXPECT_EQ(r.exit_code, 0) << r.err.substr(0, 500);
    EXPECT_NE(r.out.find("region-999"), std::string::npos);
    std::string err = r.err;
    if (t.refused != nullptr) {
      const std::string refusal = Refusal(setting, t.refused);
      ASSERT_TRUE(err.starts_with(refusal)) << err.substr(0, 500);
      err = err.substr(refusal.size());
    }
    switch (t.where) {
      case Target::kStandardError:
        EXPECT_TRUE(err.starts_with("\nREQUEST: [")) << err.substr(0, 500);
        EXPECT_NE(err.find("region-999"), std::string::npos);
        break;
      case Target::kNowhere:
        EXPECT_EQ(err, "");
        break;
      case Target::kTheFile: {
        EXPECT_EQ(err, "");
        const std::string now = support::ReadFile(setting);
        EXPECT_TRUE(now.starts_with(held)) << now.substr(0, 500);
        EXPECT_NE(now.find("region-999", held.size()), std::string::npos);
        held = now;
        break;
      }
    }
  }
  t.check(home.path());
}

fs::path FolderOfMode(const fs::path& folder, unsigned mode) {
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(mode));
  return folder;
}

// That no trace file was made in `folder`.
void NoFileIn(const fs::path& folder) { EXPECT_FALSE(fs::exists(folder / "trace.log")); }

// The user's "trace.log" in `folder`, holding "old\n".
std::string FileIn(const fs::path& folder) {
  support::WriteFile(folder / "trace.log", "old\n");
  return (folder / "trace.log").string();
}

// What is the user's own takes the trace, links of theirs and of the system followed; what could
// hold the run up or is no file gets a word on standard error, which then takes the trace. A file
// that is there already is taken only from a folder where no one else removes files.
TEST(TraceSetting, ATargetTakesTheTraceOnlyWhenItIsTheUsersOwn) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "POSIX owners, groups, modes and ACLs: the Windows log's access is held by "
                    "OpenLog's Windows rows";
  const Target targets[] = {
      {"a FIFO nobody reads",
       [](const fs::path& dir) {
         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         return (dir / "fifo").string();
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a socket",
       [](const fs::path& dir) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = (dir / "socket").string();
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
         return path;
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a folder", [](const fs::path& dir) { return dir.string(); }, "is a directory",
       Target::kStandardError},
      {"a link of the user's to a file of theirs",
       [](const fs::path& dir) {
         support::WriteFile(dir / "mine.log", "");
         fs::create_symlink(dir / "mine.log", dir / "link");
         return (dir / "link").string();
       },
       nullptr, Target::kTheFile},
      {"a link of the user's to a FIFO",
       [](const fs::path& dir) {
         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         fs::create_symlink(dir / "fifo", dir / "link");
         return (dir / "link").string();
       },
       "not a regular file or a terminal", Target::kStandardError},
      {"a device", [](const fs::path&) { return std::string("/dev/null"); }, nullptr,
       Target::kNowhere},
      {"standard error by its link", [](const fs::path&) { return std::string("/dev/stderr"); },
       nullptr, Target::kStandardError},
      {"standard error, a pipe, by its descriptor",
       [](const fs::path&) { return std::string("/dev/fd/2"); }, nullptr, Target::kStandardError},
      {"standard error by the process's own descriptor",
       [](const fs::path&) { return std::string("/proc/self/fd/2"); }, nullptr,
       Target::kStandardError},
      {"a file in a private folder",
       [](const fs::path& dir) {
         fs::create_directory(dir / "private");
         fs::permissions(dir / "private", fs::perms(0700));
         return (dir / "private/trace.log").string();
       },
       nullptr, Target::kTheFile,
       [](const fs::path& dir) { EXPECT_EQ(support::Mode(dir / "private/trace.log"), 0600u); }},
      {"a path relative to the working folder, up and down",
       [](const fs::path& dir) {
         return fs::relative(dir / "trace.log", fs::current_path()).string();
       },
       nullptr, Target::kTheFile,
       [](const fs::path& dir) { EXPECT_TRUE(fs::exists(dir / "trace.log")); }},
      {"\"..\" after a link is the parent of where the link leads",
       [](const fs::path& dir) {
         fs::create_directories(dir / "a/b");
         fs::create_directory_symlink("a/b", dir / "link");
         return (dir / "link/../trace.log").string();
       },
       nullptr, Target::kTheFile,
       [](const fs::path& dir) {
         EXPECT_TRUE(fs::exists(dir / "a/trace.log"));
         EXPECT_FALSE(fs::exists(dir / "trace.log"));
       }},
      {"a loop of the user's links",
       [](const fs::path& dir) {
         fs::create_symlink("two", dir / "one");
         fs::create_symlink("one", dir / "two");
         return (dir / "one").string();
       },
       "too many levels of symbolic links", Target::kStandardError},
      {"a second name of a file of the user's, given in another folder",
       [](const fs::path& dir) {
         support::WriteFile(dir / "mine.log", "old\n");
         fs::create_directory(dir / "shared");
         fs::create_hard_link(dir / "mine.log", dir / "shared/trace.log");
         return (dir / "shared/trace.log").string();
       },
       "the file has more than one hard link", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "mine.log"), "old\n"); }},
      {"a new file in a folder that anyone may change",
       [](const fs::path& dir) { return FolderOfMode(dir / "open", 0777) / "trace.log"; },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { NoFileIn(dir / "open"); }},
      {"a file of the user's in a folder that anyone may change",
       [](const fs::path& dir) { return FileIn(FolderOfMode(dir / "open", 0777)); },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "open/trace.log"), "old\n"); }},
      {"a new file in a folder with the sticky bit, as /tmp",
       [](const fs::path& dir) { return FolderOfMode(dir / "sticky", 01777) / "trace.log"; },
       nullptr, Target::kTheFile,
       [](const fs::path& dir) { EXPECT_EQ(support::Mode(dir / "sticky/trace.log"), 0600u); }},
      {"a file of the user's in a folder with the sticky bit, as /tmp",
       [](const fs::path& dir) { return FileIn(FolderOfMode(dir / "sticky", 01777)); }, nullptr,
       Target::kTheFile,
       [](const fs::path& dir) {
         EXPECT_TRUE(support::ReadFile(dir / "sticky/trace.log").starts_with("old\n"));
       }},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// The groups that are no one's alone: each other user's primary group, and each group with a
// member (the user, it may be, whom others may join).
std::set<gid_t> SharedGroups() {
  std::set<gid_t> groups;
  setpwent();
  while (const passwd* user = getpwent()) {
    if (user->pw_uid != geteuid()) groups.insert(user->pw_gid);
  }
  endpwent();
  setgrent();
  while (const group* entry = getgrent()) {
    if (entry->gr_mem != nullptr && entry->gr_mem[0] != nullptr) groups.insert(entry->gr_gid);
  }
  endgrent();
  return groups;
}

// `folder`, made with `mode` and given to `gid`.
fs::path FolderOfGroup(const fs::path& folder, unsigned mode, gid_t gid) {
  FolderOfMode(folder, mode);
  EXPECT_EQ(chown(folder.c_str(), static_cast<uid_t>(-1), gid), 0) << std::strerror(errno);
  return folder;
}

// Where each user has a group of their own and folders are made 0775, a folder of the user's
// private group is theirs alone: every run traces to it, a second after the first.
TEST(TraceSetting, AFolderOfTheUsersPrivateGroupTakesTheTraceOnEveryRun) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "POSIX owners, groups, modes and ACLs: the Windows log's access is held by "
                    "OpenLog's Windows rows";
  const passwd* user = getpwuid(geteuid());
  if (user == nullptr) GTEST_SKIP() << "the user databases do not know this user";
  const gid_t own = user->pw_gid;
  if (SharedGroups().contains(own)) GTEST_SKIP() << "the user's primary group is not theirs alone";
  const Target targets[] = {
      {"a new file",
       [own](const fs::path& dir) { return FolderOfGroup(dir / "ours", 0775, own) / "trace.log"; },
       nullptr, Target::kTheFile,
       [](const fs::path& dir) { EXPECT_EQ(support::Mode(dir / "ours/trace.log"), 0600u); }},
      {"a file of the user's",
       [own](const fs::path& dir) { return FileIn(FolderOfGroup(dir / "ours", 0775, own)); },
       nullptr, Target::kTheFile},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// Where a folder's group is shared, with a member or as another user's primary group, someone
// else may remove names from it: every run is refused and makes no file, unless the sticky bit
// keeps each name to its owner.
TEST(TraceSetting, AFolderOfASharedGroupRefusesTheTraceOnEveryRun) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "POSIX owners, groups, modes and ACLs: the Windows log's access is held by "
                    "OpenLog's Windows rows";
  std::optional<gid_t> shared;
  {
    support::TempDir probe;
    for (const gid_t gid : SharedGroups()) {
      if (chown(probe.path().c_str(), static_cast<uid_t>(-1), gid) == 0) {
        shared = gid;
        break;
      }
    }
  }
  if (!shared) GTEST_SKIP() << "no shared group that this user may give a folder";
  const gid_t gid = *shared;
  const Target targets[] = {
      {"a new file",
       [gid](const fs::path& dir) {
         return FolderOfGroup(dir / "shared", 0775, gid) / "trace.log";
       },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { NoFileIn(dir / "shared"); }},
      {"a file of the user's",
       [gid](const fs::path& dir) { return FileIn(FolderOfGroup(dir / "shared", 0775, gid)); },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) {
         EXPECT_EQ(support::ReadFile(dir / "shared/trace.log"), "old\n");
       }},
      {"a file of the user's, the folder sticky",
       [gid](const fs::path& dir) { return FileIn(FolderOfGroup(dir / "shared", 01775, gid)); },
       nullptr, Target::kTheFile},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// `folder`, made 0700 and given the ACL of support::FolderAcl with `named`: its mode reads 0770.
fs::path FolderWithAcl(const fs::path& folder, const std::vector<support::AclEntry>& named) {
  FolderOfMode(folder, 0700);
  const int error = support::SetAcl(folder, support::FolderAcl(named));
  EXPECT_EQ(error, 0) << std::strerror(error);
  EXPECT_EQ(support::Mode(folder), 0770u);
  return folder;
}

// Under an ACL the group bits are its mask, whoever it lets write. A folder whose ACL lets
// another user write is refused on every run, even where its group is the user's private group;
// one whose ACL lets neither another user nor its group write takes the trace, whatever its group.
TEST(TraceSetting, AFolderWhoseACLLetsAnotherUserWriteRefusesTheTraceOnEveryRun) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "POSIX owners, groups, modes and ACLs: the Windows log's access is held by "
                    "OpenLog's Windows rows";
  {
    support::TempDir probe;
    const int error = support::SetAcl(probe.path(), support::FolderAcl({}));
    if (error == ENOTSUP) GTEST_SKIP() << "the filesystem of " << probe.path() << " keeps no ACL";
    ASSERT_EQ(error, 0) << std::strerror(error);
  }
  const support::AclEntry writes{support::kAclUser, 7, 12345}, reads{support::kAclUser, 5, 12345};
  const Target targets[] = {
      {"a new file, another user may write",
       [&](const fs::path& dir) { return FolderWithAcl(dir / "acl", {writes}) / "trace.log"; },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { NoFileIn(dir / "acl"); }},
      {"a file of the user's, another user may write",
       [&](const fs::path& dir) { return FileIn(FolderWithAcl(dir / "acl", {writes})); },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "acl/trace.log"), "old\n"); }},
      {"a new file, another user may only read",
       [&](const fs::path& dir) { return FolderWithAcl(dir / "acl", {reads}) / "trace.log"; },
       nullptr, Target::kTheFile},
      {"a new file, the ACL only a mask",
       [](const fs::path& dir) { return FolderWithAcl(dir / "acl", {}) / "trace.log"; }, nullptr,
       Target::kTheFile},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// The user's file "mine.log", and "planted", another user's link to it.
void PlantLinkToTheUsersFile(const fs::path& dir) {
  support::WriteFile(dir / "mine.log", "old\n");
  fs::create_symlink(dir / "mine.log", dir / "planted");
  EXPECT_EQ(lchown((dir / "planted").c_str(), support::kNobody, support::kNobody), 0);
}

// A folder "shared" that anyone may write to, as /tmp, where another user has put the link
// "logs" to the user's folder "mine".
void PlantLogsInSharedFolder(const fs::path& dir) {
  fs::create_directory(dir / "mine");
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms(01777));
  fs::create_directory_symlink("../mine", dir / "shared/logs");
  EXPECT_EQ(lchown((dir / "shared/logs").c_str(), support::kNobody, support::kNobody), 0);
}

// Someone else's link, planted where the trace would go or on the way to it, and someone else's
// file are never written to: the trace goes to standard error and what they lead to stays as it
// was.
TEST(TraceSetting, AnotherUsersLinkOrFileIsNeverWrittenTo) {
  if (e2e::WindowsProgram())
    GTEST_SKIP() << "POSIX owners, groups, modes and ACLs: the Windows log's access is held by "
                    "OpenLog's Windows rows";
  if (geteuid() != 0) GTEST_SKIP() << "making a file of another user takes root";
  const Target targets[] = {
      {"a link of another user's to a file of the user's",
       [](const fs::path& dir) {
         PlantLinkToTheUsersFile(dir);
         return (dir / "planted").string();
       },
       "the symbolic link belongs to another user", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "mine.log"), "old\n"); }},
      {"a link of the user's to a link of another user's",
       [](const fs::path& dir) {
         PlantLinkToTheUsersFile(dir);
         fs::create_symlink("planted", dir / "link");
         return (dir / "link").string();
       },
       "the symbolic link belongs to another user", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "mine.log"), "old\n"); }},
      {"a folder on the way that is another user's link, to a file of the user's",
       [](const fs::path& dir) {
         PlantLogsInSharedFolder(dir);
         support::WriteFile(dir / "mine/trace.log", "old\n");
         return (dir / "shared/logs/trace.log").string();
       },
       "the symbolic link belongs to another user", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_EQ(support::ReadFile(dir / "mine/trace.log"), "old\n"); }},
      {"a folder on the way that is another user's link, to a folder of the user's",
       [](const fs::path& dir) {
         PlantLogsInSharedFolder(dir);
         return (dir / "shared/logs/trace.log").string();
       },
       "the symbolic link belongs to another user", Target::kStandardError,
       [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "mine/trace.log")); }},
      {"a new file in a folder of another user's",
       [](const fs::path& dir) {
         FolderOfMode(dir / "theirs", 0755);
         EXPECT_EQ(chown((dir / "theirs").c_str(), support::kNobody, support::kNobody), 0);
         return (dir / "theirs/trace.log").string();
       },
       "other users may remove files from its folder", Target::kStandardError,
       [](const fs::path& dir) { NoFileIn(dir / "theirs"); }},
      {"a file of another user's",
       [](const fs::path& dir) {
         support::WriteFile(dir / "theirs.log", "old\n");
         fs::permissions(dir / "theirs.log", fs::perms(0644));
         EXPECT_EQ(chown((dir / "theirs.log").c_str(), support::kNobody, support::kNobody), 0);
         return (dir / "theirs.log").string();
       },
       "the file belongs to another user", Target::kStandardError,
       [](const fs::path& dir) {
         EXPECT_EQ(support::ReadFile(dir / "theirs.log"), "old\n");
         EXPECT_EQ(support::Mode(dir / "theirs.log"), 0644u);
       }},
  };
  for (const Target& t : targets) RunWithTraceAt(t);
}

// In a terminal, standard error is the terminal under each of its names, to which links of
// root's and of the system's own lead: each takes the trace.
TEST(TraceSetting, StandardErrorThatIsATerminalTakesTheTraceUnderEachOfItsNames) {
  if (e2e::WindowsProgram())
    GTEST_SKIP()
        << "a POSIX terminal and its /dev names; a Windows console is held by the console's rows";
  for (const char* name : {"/dev/stderr", "/dev/fd/2", "/proc/self/fd/2"}) {
    SCOPED_TRACE(name);
    support::FakeServer api;
    api.On("GET", "/v1/regions")
        .Reply(200, R"({"regions":[{"name":"region-a","endpoint":"https://a","status":"up"}]})");
    e2e::ApiHome home(api);
    home.env["NIMBREL_TRACE"] = name;
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string device = ptsname(terminal);
    // Held open here too, so that what the run wrote stays readable after it ends.
    const int held = open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // The shell only puts the terminal in place of standard error.
    std::vector<std::string> args{"-c", R"(terminal=$1; shift; exec "$@" regions 2>"$terminal")",
                                  "sh", device};
    for (const auto& word : support::PluginCommand()) args.push_back(word);
    const auto r = support::Run({.args = args, .env = home.env}, "/bin/sh");
    ASSERT_EQ(fcntl(terminal, F_SETFL, O_NONBLOCK), 0);
    std::string screen;
    char chunk[4096];
    for (ssize_t n; (n = read(terminal, chunk, sizeof chunk)) > 0;) screen.append(chunk, n);
    close(held);
    close(terminal);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("region-a"), std::string::npos);
    EXPECT_EQ(screen.find("An error occurred"), std::string::npos) << screen;
    EXPECT_NE(screen.find("REQUEST: ["), std::string::npos) << screen;
  }
}

}  // namespace
