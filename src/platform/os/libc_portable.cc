// A release file runs on every glibc from 2.34 on. The libstdc++ linked into it calls arc4random
// where it was built against glibc 2.36 or later; a definition of the program's own is bound
// before glibc's, so that the file asks no newer glibc for it. Hidden: the libraries that the
// program loads keep their glibc's own.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern "C" __attribute__((visibility("hidden"))) std::uint32_t arc4random() noexcept {
  std::uint32_t value;
  // getrandom waits only until the kernel's pool is first seeded, and a read this small is whole.
  while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    // As glibc's own does where the system has no randomness to give.
    if (errno != EINTR) std::abort();
  }
  return value;
}
