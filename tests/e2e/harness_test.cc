#include <gtest/gtest.h>
#include <signal.h>

#include "support/run.h"

namespace {

TEST(Harness, CapturesStreamsAndExitCode) {
  support::TempHome home;
  auto r = support::Run({{"-c", "read x; echo out:$x; echo err >&2; exit 7"}, home.env, "in\n"},
                        "/bin/sh");
  EXPECT_EQ(r.out, "out:in\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.exit_code, 7);
}

// The closed-output test relies on this: with nobody reading, a child that keeps the default
// action for SIGPIPE dies of it, although this process ignores the signal.
TEST(Harness, AClosedOutputEndsAChildThatKeepsTheDefaultSigpipe) {
  support::TempHome home;
  auto r = support::Run(
      {.args = {"-c", "echo x; echo after >&2"}, .env = home.env, .stdout_closed = true},
      "/bin/sh");
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.exit_code, 128 + SIGPIPE);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
