/*
 * Reads a console line with echo switched off through termios, then puts the earlier settings
 * back. A local copy serves the normal return and the globals serve the SIGINT handler; they hold
 * one console, so hidden reads must not overlap.
 */
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal/stream.h"
#include "platform/terminal/terminal.h"

namespace platform::terminal {
namespace {

// What the interrupt handler restores; written before the handler is installed.
int g_hidden_fd = -1;
termios g_saved_state;

void RestoreAndExit(int) {
  // Both calls are async-signal-safe; exit() would run atexit handlers inside the interrupted
  // code.
  tcsetattr(g_hidden_fd, TCSANOW, &g_saved_state);
  _exit(2);
}

}  // namespace

bool IsTerminal(int fd) { return fd >= 0 && isatty(fd) == 1; }

Result<std::string> ReadHiddenLine(int fd) {
  termios saved;
  if (tcgetattr(fd, &saved) != 0) return MakeError(std::strerror(errno));
  g_hidden_fd = fd;
  g_saved_state = saved;

  struct sigaction on_interrupt {};
  struct sigaction previous {};
  on_interrupt.sa_handler = RestoreAndExit;
  sigemptyset(&on_interrupt.sa_mask);
  // Installed before echo goes off, so no interrupt finds echo off without the handler.
  sigaction(SIGINT, &on_interrupt, &previous);

  termios hidden = saved;
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ICRNL below turns Enter's carriage return into the line feed that ends the loop.
  hidden.c_lflag |= ICANON | ISIG;
  hidden.c_iflag |= ICRNL;
  Result<std::string> result = std::string();
  if (tcsetattr(fd, TCSANOW, &hidden) != 0) {
    result = MakeError(std::strerror(errno));
  } else {
    FdReader reader(fd);
    std::string line;
    for (;;) {
      char c;
      Result<std::size_t> n = reader.Read(&c, 1);
      if (!n) {
        // End of input after some characters ends the line normally.
        if (!IsEof(n.error()) || line.empty()) result = n.error();
        break;
      }
      if (c == '\n') break;
      line.push_back(c);
    }
    if (result) result = std::move(line);
    tcsetattr(fd, TCSANOW, &saved);
  }
  sigaction(SIGINT, &previous, nullptr);
  return result;
}

}  // namespace platform::terminal
