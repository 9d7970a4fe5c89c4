/*
 * Runs Stop in a child process and expects exit code 2 and exactly the message plus a line feed on
 * standard error.
 */
#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace platform::os {
namespace {

TEST(StopDeathTest, SaysWhyOnStandardErrorAndEndsWithTwo) {
  EXPECT_EXIT(Stop("configuration error: open /a: is a directory"), ::testing::ExitedWithCode(2),
              "^configuration error: open /a: is a directory\n$");
}

}  // namespace
}  // namespace platform::os
