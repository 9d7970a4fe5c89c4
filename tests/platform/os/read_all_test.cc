/*
 * Writes a file and reads it back through ReadAll, then checks the errors for a missing file, a
 * folder and an endless device.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/file.h"
#include "support/run.h"

namespace platform::os {
namespace {

TEST(ReadAll, GivesEveryByteOrTheSystemsReasonWithThePath) {
  support::TempDir dir;
  const std::string file = (dir.path() / "key.pub").string();
  // The explicit length carries the text past its embedded null, where it would otherwise end
  // after 12 characters. The 16 bytes include the literal's closing null, so the file holds
  // 200016.
  const std::string bytes = std::string("ssh-rsa AAAA\0\xff\n", 16) + std::string(200000, 'x');
  support::WriteFile(file, bytes);
  Result<std::string> got = ReadAll(file);
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(*got, bytes);

  const std::string missing = (dir.path() / "missing").string();
  Result<std::string> none = ReadAll(missing);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "open " + missing + ": no such file or directory");

  Result<std::string> folder = ReadAll(dir.path().string());
  ASSERT_FALSE(folder.ok());
  // A folder fails at the read and not at the open, and the message says so.
  EXPECT_EQ(folder.error().message, "read " + dir.path().string() + ": is a directory");

  // A device is read like a file, and one without an end stops at the limit.
  Result<std::string> endless = ReadAll("/dev/zero", 1 << 20);
  ASSERT_FALSE(endless.ok());
  // The limit passed is 1 << 20, or 1048576 bytes.
  EXPECT_EQ(endless.error().kind, ErrorKind::kLimit);
}

}  // namespace
}  // namespace platform::os
