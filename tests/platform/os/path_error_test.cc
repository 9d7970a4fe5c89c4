/*
 * Checks how PathError turns an operation, a path and an errno value into an Error: one test
 * covers the message text, the other the kind derived from the errno value when the caller passes
 * none.
 */
#include "platform/os/path_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform::os {
namespace {

TEST(PathError, NamesTheCallThePathAndTheLowerCasedReason) {
  const struct {
    const char* op;
    const char* path;
    int err;
    const char* want;
  } cases[] = {
      {"open", "/a/b", EACCES, "open /a/b: permission denied"},
      {"open", "/a", ENOENT, "open /a: no such file or directory"},
      {"mkdir", "/a/b c", ENOTDIR, "mkdir /a/b c: not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    // A kind passed in wins over the derived one: EACCES gives kConfig here but kPermission in the
    // next test.
    const Error e = PathError(c.op, c.path, c.err, ErrorKind::kConfig);
    EXPECT_EQ(e.message, c.want);
    EXPECT_EQ(e.kind, ErrorKind::kConfig);
  }
}

TEST(PathError, TellsTheCausesThatCallersActOn) {
  const struct {
    int err;
    ErrorKind want;
  } cases[] = {
      {ENOENT, ErrorKind::kNotFound},  {EACCES, ErrorKind::kPermission},
      {EPERM, ErrorKind::kPermission}, {EISDIR, ErrorKind::kNotRegular},
      {ELOOP, ErrorKind::kNotRegular}, {EIO, ErrorKind::kGeneric},
  };
  // EIO stands for causes without a kind of their own, which fall back to kGeneric.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(PathError("open", "/a", c.err).kind, c.want);
  }
}

}  // namespace
}  // namespace platform::os
