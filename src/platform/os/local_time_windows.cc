#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/os/environment.h"
#include "platform/os/local_time.h"

namespace platform::os {

LocalTime ToLocalTime(std::time_t time) {
  // The C library reads TZ from its own copy of the environment, made at start: it is handed the
  // variable as the process has it now, read as every other one is ("TZ=" removes it).
  (void)::_putenv(("TZ=" + GetEnvOrEmpty("TZ")).c_str());
  ::_tzset();
  LocalTime local;
  localtime_s(&local.fields, &time);
  // The local fields read as UTC are as far from `time` as the zone is.
  std::tm fields = local.fields;
  local.offset_seconds = static_cast<long>(_mkgmtime(&fields) - time);
  return local;
}

}  // namespace platform::os
