#include "platform/terminal/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <utf8proc.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal/stream.h"
#include "platform/unicode/utf8.h"

namespace platform::terminal {
namespace {

// What the interrupt handler restores; written before the handler is installed.
int g_hidden_fd = -1;
termios g_saved_state;

void RestoreAndExit(int) {
  tcsetattr(g_hidden_fd, TCSANOW, &g_saved_state);
  _exit(2);
}

int CodePointWidth(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
      return 0;
    default:
      return utf8proc_charwidth(cp);
  }
}

bool IsSpace(utf8proc_int32_t cp) {
  if (cp == unicode::kInvalid) return false;
  if ((cp >= '\t' && cp <= '\r') || cp == ' ' || cp == 0x85) return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsTerminal(int fd) { return fd >= 0 && isatty(fd) == 1; }

int DisplayWidth(std::string_view text) {
  int width = 0;
  while (!text.empty()) {
    const unicode::Decoded d = unicode::DecodeAt(text, 0);
    width += d.valid() ? CodePointWidth(d.code_point) : 1;
    text.remove_prefix(d.length);
  }
  return width;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty()) {
    const unicode::Decoded d = unicode::DecodeAt(text, 0);
    if (!IsSpace(d.code_point)) break;
    text.remove_prefix(d.length);
  }
  // Scan back to the start of the last code point: at most four bytes, none a continuation byte.
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (text[start] & 0xC0) == 0x80) --start;
    const unicode::Decoded d = unicode::DecodeAt(text, start);
    if (start + d.length != text.size() || !IsSpace(d.code_point)) break;
    text.remove_suffix(d.length);
  }
  return text;
}

Result<std::string> ReadHiddenLine(int fd) {
  termios saved;
  if (tcgetattr(fd, &saved) != 0) return MakeError(std::strerror(errno));
  g_hidden_fd = fd;
  g_saved_state = saved;

  struct sigaction on_interrupt {};
  struct sigaction previous {};
  on_interrupt.sa_handler = RestoreAndExit;
  sigemptyset(&on_interrupt.sa_mask);
  sigaction(SIGINT, &on_interrupt, &previous);

  termios hidden = saved;
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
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
