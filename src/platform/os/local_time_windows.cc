#include <time.h>

#include "platform/os/local_time.h"

namespace platform::os {

LocalTime ToLocalTime(std::time_t time) {
  LocalTime local;
  localtime_s(&local.fields, &time);
  // The local fields read as UTC are as far from `time` as the zone is.
  std::tm fields = local.fields;
  local.offset_seconds = static_cast<long>(_mkgmtime(&fields) - time);
  return local;
}

}  // namespace platform::os
