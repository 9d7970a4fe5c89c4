/*
 * Runs ReadHiddenLine and IsTerminal against a real pseudo-terminal. A test plays the user by
 * writing to the master side and gives the slave side to the code as its console, then reads the
 * slave's ECHO flag to see what state the console was left in. The interrupt test runs the reader
 * in a forked child, because the signal is expected to end the process that reads.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal.h"

namespace platform::terminal {
namespace {

// A pseudo-terminal whose slave side stands in for the user's console.
class Pty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  // A failed tcgetattr also gives false, so false alone does not prove that the echo was switched
  // off.
  bool Echoes() const {
    termios state;
    return tcgetattr(slave_, &state) == 0 && (state.c_lflag & ECHO) != 0;
  }

  int master_ = -1;
  int slave_ = -1;
};

TEST_F(Pty, ReadsALineWithoutEchoAndRestoresTheConsole) {
  EXPECT_TRUE(IsTerminal(slave_));
  ASSERT_TRUE(Echoes());
  const std::string typed = "s3cret \n";
  ASSERT_EQ(write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));

  Result<std::string> line = ReadHiddenLine(slave_);
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(*line, "s3cret ");
  EXPECT_TRUE(Echoes());

  // Nothing of the answer came back on the console's screen side.
  const std::string mark = "x\n";
  ASSERT_EQ(write(slave_, mark.data(), mark.size()), 2);
  char echoed[64];
  ssize_t n = read(master_, echoed, sizeof echoed);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(echoed, static_cast<std::size_t>(n)).find("s3cret"), std::string::npos);
}

TEST_F(Pty, InterruptRestoresTheConsoleAndExitsWithTwo) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // A reader that returns ends with status 0, which cannot pass for the 2 expected below. _exit
  // keeps the child out of the parent's remaining test code.
  if (child == 0) {
    (void)ReadHiddenLine(slave_);
    _exit(0);
  }
  // The echo goes off only after the interrupt handler is in place.
  while (Echoes()) sched_yield();
  ASSERT_EQ(kill(child, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_TRUE(Echoes());
}

TEST(IsTerminal, RefusesPipesAndBadDescriptors) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(IsTerminal(fds[0]));
  EXPECT_FALSE(IsTerminal(-1));
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace platform::terminal
