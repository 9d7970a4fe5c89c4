#include "platform/terminal/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <utf8proc.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal/stream.h"

namespace platform::terminal {
namespace {

// What the interrupt handler restores; written before the handler is installed.
int g_hidden_fd = -1;
termios g_saved_state;

void RestoreAndExit(int) {
  tcsetattr(g_hidden_fd, TCSANOW, &g_saved_state);
  _exit(2);
}

// Decodes the code point at the front of `text`; -1 (and one byte) for an invalid sequence.
utf8proc_int32_t NextCodePoint(std::string_view text, std::size_t* length) {
  utf8proc_int32_t cp = -1;
  utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                        static_cast<utf8proc_ssize_t>(text.size()), &cp);
  if (n <= 0) {
    *length = 1;
    return -1;
  }
  *length = static_cast<std::size_t>(n);
  return cp;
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
  if (cp < 0) return false;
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
    std::size_t length = 0;
    utf8proc_int32_t cp = NextCodePoint(text, &length);
    width += cp < 0 ? 1 : CodePointWidth(cp);
    text.remove_prefix(length);
  }
  return width;
}

std::string_view TrimSpace(std::string_view text) {
  for (;;) {
    std::size_t length = 0;
    if (text.empty() || !IsSpace(NextCodePoint(text, &length))) break;
    text.remove_prefix(length);
  }
  // Scan back to the start of the last code point: at most four bytes, none a continuation byte.
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (text[start] & 0xC0) == 0x80) --start;
    std::size_t length = 0;
    utf8proc_int32_t cp = NextCodePoint(text.substr(start), &length);
    if (start + length != text.size() || !IsSpace(cp)) break;
    text.remove_suffix(length);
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
