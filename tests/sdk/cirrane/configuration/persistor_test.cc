#include "sdk/cirrane/configuration/persistor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/run.h"

namespace sdk::cirrane::configuration {
namespace {

namespace fs = std::filesystem;

// A record whose content is one line of text; "bad" content is rejected after it was taken in.
class Line : public DataInterface {
 public:
  std::string text = "default";
  platform::Result<std::string> Marshal() override { return text; }
  platform::Result<void> Unmarshal(std::string_view bytes) override {
    text = std::string(bytes);
    if (text.starts_with("bad")) return platform::MakeError("rejected");
    return {};
  }
};

TEST(DiskPersistor, LoadWritesAnewWhatItCannotRead) {
  struct Case {
    const char* name;
    const char* initial;  // nullptr: no file
    std::string want_file;
    std::string want_text;
  };
  const Case cases[] = {
      {"missing file gets the defaults", nullptr, "default", "default"},
      {"readable file is left alone", "mine", "mine", "mine"},
      {"rejected content is written from the record as it was left", "bad1", "bad1", "bad1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "config.json";
    if (c.initial) support::WriteFile(file, c.initial);
    DiskPersistor persistor(file.string());
    Line line;
    EXPECT_TRUE(persistor.Load(line));
    EXPECT_EQ(line.text, c.want_text);
    EXPECT_EQ(support::ReadFile(file), c.want_file);
    EXPECT_TRUE(persistor.Exists());
  }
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

// In a death test's child: gives up root for good, or ends the child with 3.
void BecomeNobody() {
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
}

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
        auto written = WriteFileWhole(file.string(), "replaced");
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
  support::WriteFile(file, "old");
  ::chmod(file.c_str(), 0666);
  EXPECT_EXIT(
      {
        BecomeNobody();
        std::_Exit(WriteFileWhole(file.string(), "new") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(support::ReadFile(file), "new");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

TEST(WriteFileWhole, KeepsModesAndLinks) {
  support::TempDir dir;
  const fs::path fresh = dir.path() / "fresh";
  ASSERT_TRUE(WriteFileWhole(fresh.string(), "one"));
  EXPECT_EQ(support::Mode(fresh), 0600u);

  const fs::path shared = dir.path() / "shared";
  support::WriteFile(shared, "old content that is longer");
  ::chmod(shared.c_str(), 0640);
  ASSERT_TRUE(WriteFileWhole(shared.string(), "new"));
  EXPECT_EQ(support::ReadFile(shared), "new");
  EXPECT_EQ(support::Mode(shared), 0640u);

  const fs::path target = dir.path() / "real" / "config.json";
  support::WriteFile(target, "old");
  const fs::path link = dir.path() / "link.json";
  fs::create_symlink("real/config.json", link);
  ASSERT_TRUE(WriteFileWhole(link.string(), "through the link"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(support::ReadFile(target), "through the link");

  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "real")) ++entries;
  EXPECT_EQ(entries, 1);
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
  ASSERT_TRUE(WriteFileWhole(link.string(), "{}"));
  ASSERT_TRUE(WriteFileWhole(device.string(), "{}"));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace sdk::cirrane::configuration
