#include "sdk/cirrane/configuration/persistor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/os/file.h"
#include "support/run.h"
#include "support/users.h"

namespace sdk::cirrane::configuration {
namespace {

namespace fs = std::filesystem;

// A record whose content is one line of text, written with a mark so that a rewrite shows.
// Content is rejected after it was taken in: "bad..." as JSON of the wrong shape, "syntax..." as
// no JSON, "limit..." for a limit reached.
class Line : public DataInterface {
 public:
  std::string text = "default";
  platform::Result<std::string> Marshal() override { return "written:" + text; }
  platform::Result<void> Unmarshal(std::string_view bytes) override {
    text = std::string(bytes);
    if (text.starts_with("bad")) return platform::MakeError("rejected");
    if (text.starts_with("syntax"))
      return platform::MakeError("no JSON", platform::ErrorKind::kSyntax);
    if (text.starts_with("limit"))
      return platform::MakeError("too deep", platform::ErrorKind::kLimit);
    return {};
  }
};

TEST(DiskPersistor, LoadWritesAnewWhatItCannotRead) {
  struct Case {
    const char* name;
    const char* initial;  // nullptr: no file
    std::string want_file;
    std::string want_text;
    std::string want_error;  // with P for the file's path
  };
  const Case cases[] = {
      {"missing file gets the defaults", nullptr, "written:default", "default", ""},
      {"readable file is left alone", "mine", "mine", "mine", ""},
      {"JSON of the wrong shape is written from the record as it was left", "bad1", "written:bad1",
       "bad1", ""},
      {"no JSON is written from the record as it was left", "syntax1", "written:syntax1", "syntax1",
       ""},
      {"a limit reached is a failure to read: the file stays", "limit1", "limit1", "limit1",
       "read P: too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "config.json";
    if (c.initial) support::WriteFile(file, c.initial);
    DiskPersistor persistor(file.string());
    Line line;
    auto loaded = persistor.Load(line);
    if (c.want_error.empty()) {
      EXPECT_TRUE(loaded) << loaded.error().message;
    } else {
      ASSERT_FALSE(loaded);
      std::string want = c.want_error;
      EXPECT_EQ(loaded.error().message, want.replace(want.find('P'), 1, file.string()));
      EXPECT_EQ(loaded.error().kind, platform::ErrorKind::kLimit);
    }
    EXPECT_EQ(line.text, c.want_text);
    EXPECT_EQ(support::ReadFile(file), c.want_file);
    EXPECT_TRUE(persistor.Exists());
  }
}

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

  fs::remove(file);
  support::WriteFile(file, std::string(platform::os::kMaxFileSize + 1, ' '));
  EXPECT_EQ(load(), "read " + file.string() + ": file is larger than 16 MiB");
  EXPECT_EQ(fs::file_size(file), platform::os::kMaxFileSize + 1);
}

TEST(DiskPersistor, LoadRemovesStaleTemporaryCopies) {
  support::TempDir dir;
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "mine");
  const fs::path stale = dir.path() / ".config.json.tmp-Ab3dE9";
  support::WriteFile(stale, "an old copy of the tokens");
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);
  DiskPersistor persistor(file.string());
  Line line;
  EXPECT_TRUE(persistor.Load(line));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(support::ReadFile(file), "mine");
}

TEST(DiskPersistor, FailuresAreReportedWithThePath) {
  support::TempDir dir;
  const fs::path folder = dir.path() / "config.json";
  fs::create_directories(folder);
  DiskPersistor persistor(folder.string());
  Line line;
  auto loaded = persistor.Load(line);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, "open " + folder.string() + ": is a directory");

  DiskPersistor no_folder((dir.path() / "none" / "config.json").string());
  auto saved = no_folder.Save(line);  // a save does not make the folder
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("no such file or directory"), std::string::npos);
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
