#include "platform/terminal/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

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

// Sets the step that OpenLog takes between its look and its open, for the life of the guard.
class StepBeforeOpen {
 public:
  explicit StepBeforeOpen(std::function<void()> step) { seam::BetweenLookAndOpen(std::move(step)); }
  ~StepBeforeOpen() { seam::BetweenLookAndOpen({}); }
};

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
    const char* refused;   // the reason, or nullptr when the log is opened
    std::string want_log;  // what stands at the name once "trace\n" was written to what opened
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
      {"absent, in a folder that anyone may change", open, false, nothing, nullptr, "trace\n"},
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

    Result<std::unique_ptr<FileWriter>> opened = [&] {
      StepBeforeOpen swap([&] { c.swap(secret, log); });
      return OpenLog(log.string());
    }();
    // Written through whatever was opened, so that a log taken by the wrong file shows there.
    if (opened) {
      EXPECT_TRUE((*opened)->Write("trace\n"));
    }
    EXPECT_EQ(support::ReadFile(log), c.want_log);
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

}  // namespace
}  // namespace platform::terminal
