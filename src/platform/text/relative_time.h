// Times in words relative to the present moment ("3 hours ago", "2 days from now"), and the UTC
// date-time text they are read from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::text {

// An instant as whole seconds since the Unix epoch and the nanoseconds into that second. Whole
// seconds keep every year from 0000 to 9999 in range, which nanoseconds alone would not.
struct Instant {
  std::int64_t seconds = 0;
  std::int32_t nanos = 0;  // 0 .. 999999999
  friend bool operator==(const Instant&, const Instant&) = default;
};

// Reads year-month-day "T" hour (one or two digits) ":" minutes ":" seconds, an optional "." with
// one to nine digits, and a final "Z". Any other zone, an impossible date or time, or anything
// more is an error.
Result<Instant> ParseUTCDateTime(std::string_view text);

// The distance from `now` to `then` in words: "now" under one second, else a phrase with "ago"
// (`then` before `now`) or "from now", counted in whole units rounded down, up to "a long while".
std::string RelativeTime(Instant then, Instant now);

// The present moment: the system clock, unless SetClock has put another in its place.
Instant Now();
// Replaces the clock behind Now() (tests fix the present moment); an empty one restores the
// system clock.
void SetClock(std::function<Instant()> clock);

}  // namespace platform::text
