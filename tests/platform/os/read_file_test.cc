/*
 * Checks that ReadFile returns a file's bytes unchanged, and that a missing file and a folder each
 * give an error naming the failed step and the path.
 */
#include "platform/os/read_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run.h"

namespace platform::os {
namespace {

TEST(ReadFile, GivesEveryByteOrTheSystemsReasonWithThePath) {
  support::TempDir dir;
  const std::string file = (dir.path() / "key.pub").string();
  // Without the length, the string would stop at the embedded null. The long tail makes the file
  // 200016 bytes, so a short first read would show.
  const std::string bytes = std::string("ssh-rsa AAAA\0\xff\n", 16) + std::string(200000, 'x');
  support::WriteFile(file, bytes);
  Result<std::string> got = ReadFile(file);
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(*got, bytes);

  const std::string missing = (dir.path() / "missing").string();
  Result<std::string> none = ReadFile(missing);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "open " + missing + ": no such file or directory");

  Result<std::string> folder = ReadFile(dir.path().string());
  ASSERT_FALSE(folder.ok());
  // Here the step named is "read", whereas the missing file above fails at "open".
  EXPECT_EQ(folder.error().message, "read " + dir.path().string() + ": is a directory");
}

}  // namespace
}  // namespace platform::os
