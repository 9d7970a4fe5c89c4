#include "platform/terminal/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace platform::terminal
