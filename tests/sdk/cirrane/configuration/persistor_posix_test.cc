// The persistor's refusals that only a POSIX system can set up: a FIFO, a link loop, another user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "sdk/cirrane/configuration/line_record.h"
#include "sdk/cirrane/configuration/persistor.h"
#include "support/run.h"
#include "support/users.h"

namespace sdk::cirrane::configuration {
namespace {

namespace fs = std::filesystem;

// What cannot be read for a reason that may hide a sound file is reported and left as it is.
TEST(DiskPersistor, RefusedReadsLeaveTheFileAlone) {
  support::TempDir dir;
  const fs::path file = dir.path() / "config.json";
  const auto load = [&] {
    DiskPersistor persistor(file.string());
    Line line;
    auto loaded = persistor.Load(line);
    EXPECT_EQ(line.text, "default");
    return loaded.ok() ? std::string("loaded") : loaded.error().message;
  };
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(load(), "open " + file.string() + ": not a regular file");
  EXPECT_TRUE(fs::is_fifo(file));

  fs::remove(file);
  fs::create_symlink("config.json", file);
  EXPECT_EQ(load(), "open " + file.string() + ": too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(file));
}

using support::BecomeNobody;

// Root reads every file, so the load runs in a child that gives up root first.
TEST(DiskPersistorDeathTest, FileThatMayNotBeReadIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  support::TempDir dir;
  // The folder lets anyone replace the file, so a wrongful rewrite would show.
  ::chmod(dir.path().c_str(), 0777);
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "secret login");
  ::chmod(file.c_str(), 0600);
  EXPECT_EXIT(
      {
        BecomeNobody();
        DiskPersistor persistor(file.string());
        Line line;
        auto loaded = persistor.Load(line);
        const bool reported =
            !loaded && loaded.error().message == "open " + file.string() + ": permission denied";
        std::_Exit(reported && line.text == "default" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(support::ReadFile(file), "secret login");
  EXPECT_EQ(support::Mode(file), 0600u);
}

// Where the file can only be written in place (its folder is not the user's to write), JSON that
// was read is not rewritten just to tidy it: a run reading it meanwhile could find it half-written.
TEST(DiskPersistorDeathTest, InPlaceTheFileIsWrittenOnlyWhenItHeldNoJson) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  for (const char* initial : {"bad1", "syntax1"}) {
    SCOPED_TRACE(initial);
    support::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const fs::path file = dir.path() / "config.json";
    support::WriteFile(file, initial);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    EXPECT_EXIT(
        {
          BecomeNobody();
          DiskPersistor persistor(file.string());
          Line line;
          std::_Exit(persistor.Load(line) && line.text == initial ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(support::ReadFile(file), std::string(initial) == "bad1" ? "bad1" : "written:syntax1");
  }
}

}  // namespace
}  // namespace sdk::cirrane::configuration
