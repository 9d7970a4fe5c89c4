// Filling the standard descriptors that a process starts without is the POSIX side's: the
// Windows side leaves a process's handles as they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/process.h"

namespace platform::os {
namespace {

bool IsDevNull(int fd) {
  struct stat null;
  struct stat st;
  return ::stat("/dev/null", &null) == 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
         st.st_rdev == null.st_rdev;
}

// In a child with standard input and error closed: they get /dev/null, standard output stays as
// it was, and the next file opened takes another number.
int CloseTwoAndEnsure() {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0 || ::dup2(pipe_fds[1], 1) != 1) return 2;  // no /dev/null there
  ::close(0);
  ::close(2);
  EnsureStandardDescriptors();
  const bool filled = IsDevNull(0) && IsDevNull(2);
  const bool kept = !IsDevNull(1);
  const int next = ::open("/dev/null", O_RDONLY);
  return filled && kept && next > 2 ? 0 : 1;
}

TEST(EnsureStandardDescriptorsDeathTest, FillsOnlyTheClosedOnes) {
  EXPECT_EXIT(std::_Exit(CloseTwoAndEnsure()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::os
