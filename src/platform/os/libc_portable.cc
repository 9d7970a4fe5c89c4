// A release file runs on every glibc from 2.34 on. Where the program is built against a newer
// glibc, the libstdc++ linked into it and the program's own inline calls ask for functions that
// glibc 2.34 lacks: arc4random (2.36) and, from glibc 2.38's headers on, the C23 forms of the
// strtol family. A definition of the program's own is bound before glibc's, so that the file asks
// no newer glibc for them. Hidden: the libraries that the program loads keep their glibc's own.
#include <sys/random.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#define VELMORA_OWN extern "C" __attribute__((visibility("hidden")))

VELMORA_OWN std::uint32_t arc4random() noexcept {
  std::uint32_t value;
  // getrandom waits only until the kernel's pool is first seeded, and a read this small is whole.
  while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    // As glibc's own does where the system has no randomness to give.
    if (errno != EINTR) std::abort();
  }
  return value;
}

// The forms before C23, by their symbols' own names: glibc 2.38's headers turn a call of strtol
// into one of __isoc23_strtol.
extern "C" long ClassicStrtol(const char*, char**, int) noexcept __asm__("strtol");
extern "C" long long ClassicStrtoll(const char*, char**, int) noexcept __asm__("strtoll");
extern "C" unsigned long ClassicStrtoul(const char*, char**, int) noexcept __asm__("strtoul");
extern "C" unsigned long long ClassicStrtoull(const char*, char**, int) noexcept
    __asm__("strtoull");

namespace {

// C23 reads a number as before, and with base 0 or 2 also one in binary after "0b" or "0B": that
// one is the classic reading, in base 2, of its sign and its digits.
template <class T>
T C23(T (*classic)(const char*, char**, int), const char* text, char** end, int base) {
  if (base == 0 || base == 2) {
    const char* at = text;
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    const char* sign = at;
    if (*at == '+' || *at == '-') ++at;
    if (at[0] == '0' && (at[1] == 'b' || at[1] == 'B') && (at[2] == '0' || at[2] == '1')) {
      const char* digits = at + 2;
      const char* after = digits;
      while (*after == '0' || *after == '1') ++after;
      const std::string number = std::string(sign, at) + std::string(digits, after);
      const T value = classic(number.c_str(), nullptr, 2);
      if (end != nullptr) *end = const_cast<char*>(after);
      return value;
    }
  }
  return classic(text, end, base);
}

}  // namespace

VELMORA_OWN long __isoc23_strtol(const char* text, char** end, int base) noexcept {
  return C23(ClassicStrtol, text, end, base);
}
VELMORA_OWN long long __isoc23_strtoll(const char* text, char** end, int base) noexcept {
  return C23(ClassicStrtoll, text, end, base);
}
VELMORA_OWN unsigned long __isoc23_strtoul(const char* text, char** end, int base) noexcept {
  return C23(ClassicStrtoul, text, end, base);
}
VELMORA_OWN unsigned long long __isoc23_strtoull(const char* text, char** end, int base) noexcept {
  return C23(ClassicStrtoull, text, end, base);
}
