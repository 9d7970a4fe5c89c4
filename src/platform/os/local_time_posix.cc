/*
 * Breaks a time down in the system's zone, offset from UTC included.
 */
#include "platform/os/local_time.h"

namespace platform::os {

LocalTime ToLocalTime(std::time_t time) {
  LocalTime local;
  localtime_r(&time, &local.fields);
  local.offset_seconds = local.fields.tm_gmtoff;
  return local;
}

}  // namespace platform::os
