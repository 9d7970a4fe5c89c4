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

bool SlaveEchoes(int slave) {
  termios state;
  return tcgetattr(slave, &state) == 0 && (state.c_lflag & ECHO) != 0;
}

// A pseudo-terminal whose slave side stands in for the user's console.
class Pty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  bool Echoes() const { return SlaveEchoes(slave_); }

  int master_ = -1;
  int slave_ = -1;
};

// Runs ReadHiddenLine in a child and waits until it has switched the echo off, so that what
// the test types next meets the console in the state the user would meet.
pid_t StartReader(int slave, int result_fd) {
  pid_t child = fork();
  if (child == 0) {
    // A reader that never gets its line (the test stopped early) must not outlive the test run.
    alarm(60);
    Result<std::string> line = ReadHiddenLine(slave);
    const std::string out = line ? "ok:" + *line : "error:" + line.error().message;
    (void)!write(result_fd, out.data(), out.size());
    _exit(0);
  }
  // Bounded, so that a reader that never gets that far fails the test instead of hanging it.
  for (int i = 0; i < 10000 && child > 0 && SlaveEchoes(slave); ++i) usleep(1000);
  return child;
}

TEST_F(Pty, ReadsALineWithoutEchoAndRestoresTheConsole) {
  EXPECT_TRUE(IsTerminal(slave_));
  ASSERT_TRUE(Echoes());
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = StartReader(slave_, result[1]);
  ASSERT_GT(child, 0);
  close(result[1]);
  ASSERT_FALSE(Echoes()) << "the reader never switched the echo off";

  const std::string typed = "s3cret \n";
  ASSERT_EQ(write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  char got[64];
  const ssize_t got_n = read(result[0], got, sizeof got);
  close(result[0]);
  ASSERT_GT(got_n, 0);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(got_n)), "ok:s3cret ");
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
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  // The echo goes off only after the interrupt handler is in place.
  const pid_t child = StartReader(slave_, result[1]);
  ASSERT_GT(child, 0);
  close(result[1]);
  close(result[0]);
  ASSERT_FALSE(Echoes()) << "the reader never switched the echo off";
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
