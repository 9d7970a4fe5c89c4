// A point in time with the UTC offset it was read with, in the API's text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "models/text_codec.h"
#include "platform/result.h"

namespace models {

struct DateTime {
  // 0001-01-01T00:00:00Z, the value of a date-time that was never set.
  static constexpr std::int64_t kZeroSeconds = -62135596800;

  std::int64_t seconds = kZeroSeconds;  // the instant, in seconds since the Unix epoch
  std::int32_t nanos = 0;               // 0 .. 999999999
  std::int32_t offset_minutes = 0;      // the zone offset east of UTC

  bool IsZero() const { return seconds == kZeroSeconds && nanos == 0; }
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The days of `month` (1 .. 12) in the Gregorian `year`.
unsigned DaysInMonth(std::int64_t year, unsigned month);

// The empty text is the Unix epoch; otherwise the form with seconds, an optional fraction and "Z"
// or a numeric offset.
platform::Result<DateTime> ParseDateTime(std::string_view text);

// Three fractional digits (truncated), then "Z" for a zero offset or the offset as +hh:mm.
std::string FormatDateTime(const DateTime& value);

inline constexpr char kDateTimeKind[] = "a date-time string";

}  // namespace models

// Always written, also under "left out when empty".
template <>
struct platform::json::Codec<models::DateTime>
    : models::TextCodec<models::DateTime, &models::FormatDateTime, &models::ParseDateTime,
                        models::kDateTimeKind> {
  static bool IsEmpty(const models::DateTime&) { return false; }
};
