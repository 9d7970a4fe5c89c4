/*
 * Checks DiskPersistor's rule for when a load may write the file. A missing file or one with
 * unusable content is written from the record, while a failure that may hide a sound file is
 * reported and the file stays. The Line record makes this visible: Marshal puts "written:" before
 * the text, so a rewritten file differs from an untouched one.
 */
#include "sdk/cirrane/configuration/persistor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/os/file.h"
#include "sdk/cirrane/configuration/line_record.h"
#include "support/run.h"

namespace sdk::cirrane::configuration {
namespace {

namespace fs = std::filesystem;

TEST(DiskPersistor, LoadWritesAnewWhatItCannotRead) {
  struct Case {
    const char* name;
    const char* initial;  // nullptr: no file
    std::string want_file;
    std::string want_text;
    std::string want_error;  // with P for the file's path
  };
  // The record is not reset when its content is rejected: "bad1" is already in it when the write
  // happens, so the file becomes "written:bad1" and not "written:default".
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
    // In the case without a file nothing has made "a/b" beforehand, so Load has to create the
    // folders too.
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
      // The first capital P is swapped for the path, so "read P: too deep" names the real file. No
      // other capital P may stand before it in a want_error.
      EXPECT_EQ(loaded.error().message, want.replace(want.find('P'), 1, file.string()));
      // Adding the path to the message keeps the error's kind. Every failing case in the table is
      // a limit; one of another kind would need its own expectation.
      EXPECT_EQ(loaded.error().kind, platform::ErrorKind::kLimit);
    }
    EXPECT_EQ(line.text, c.want_text);
    EXPECT_EQ(support::ReadFile(file), c.want_file);
    EXPECT_TRUE(persistor.Exists());
  }
}

// A file past the size limit is reported and left as it is.
TEST(DiskPersistor, AFileTooLargeIsLeftAlone) {
  support::TempDir dir;
  const fs::path file = dir.path() / "config.json";
  // One byte over the limit. The text staying "default" shows that the content never reached
  // Unmarshal, which would have replaced it.
  support::WriteFile(file, std::string(platform::os::kMaxFileSize + 1, ' '));
  DiskPersistor persistor(file.string());
  Line line;
  auto loaded = persistor.Load(line);
  EXPECT_EQ(line.text, "default");
  EXPECT_EQ(loaded.ok() ? std::string("loaded") : loaded.error().message,
            "read " + file.string() + ": file is larger than 16 MiB");
  EXPECT_EQ(fs::file_size(file), platform::os::kMaxFileSize + 1);
}

TEST(DiskPersistor, LoadRemovesStaleTemporaryCopies) {
  support::TempDir dir;
  const fs::path file = dir.path() / "config.json";
  support::WriteFile(file, "mine");
  // The name follows the pattern of a temporary copy: a point, the file's name, ".tmp-" and a
  // suffix.
  const fs::path stale = dir.path() / ".config.json.tmp-Ab3dE9";
  support::WriteFile(stale, "an old copy of the tokens");
  // Set back by an hour, because a copy written just now would not count as old.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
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

  // Unlike the load in the first test, which creates missing folders, this save has to fail.
  DiskPersistor no_folder((dir.path() / "none" / "config.json").string());
  auto saved = no_folder.Save(line);  // a save does not make the folder
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("no such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace sdk::cirrane::configuration
