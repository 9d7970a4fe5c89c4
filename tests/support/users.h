// Giving up root in a child, for tests of what an ordinary user may and may not do.
#pragma once

#include <unistd.h>

#include <cstdlib>

namespace support {

// The unprivileged user and group that such children become.
inline constexpr unsigned kNobody = 65534;

// In a forked child: gives up root for good, or ends the child with 3.
inline void BecomeNobody() {
  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(3);
}

}  // namespace support
