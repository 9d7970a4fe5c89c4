#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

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

// Tests run the binary from several threads at once: a child that one thread starts must hold
// none of another run's pipes open, or two children that read their input to its end wait on
// each other until the time limit kills them.
TEST(Harness, RunsFromSeveralThreadsEachSeeTheEndOfTheirOwnInput) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong, t] {
      const std::string input = "input of thread " + std::to_string(t);
      for (int i = 0; i < 30; ++i)
        wrong[t] += support::Run({{}, {}, input}, "/bin/cat").out != input;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
