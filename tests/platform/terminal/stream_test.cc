/*
 * Checks that IsEof decides by an error's kind: the text "EOF" alone does not count.
 */
#include "platform/terminal/stream.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

TEST(IsEof, GoesByTheKindAndNotByTheText) {
  EXPECT_FALSE(IsEof(MakeError("EOF")));
  EXPECT_TRUE(IsEof(MakeError("read failed at the end", ErrorKind::kEndOfInput)));
}

}  // namespace
}  // namespace platform::terminal
