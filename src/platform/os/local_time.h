// The local time of the system's time zone.
#pragma once

#include <ctime>

namespace platform::os {

struct LocalTime {
  std::tm fields{};
  long offset_seconds = 0;  // east of UTC
};

// `time` in the local time zone, with that zone's offset from UTC at that moment.
LocalTime ToLocalTime(std::time_t time);

}  // namespace platform::os
