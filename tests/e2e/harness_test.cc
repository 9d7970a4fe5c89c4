#include <gtest/gtest.h>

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

}  // namespace
