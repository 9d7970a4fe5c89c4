/*
 * Checks the wording of the distance between two instants, the parser of UTC date-times and the
 * clock that can be replaced. RelativeTime gets both instants as arguments, so its rows do not
 * depend on the real time. Only the last test touches the shared clock, which it sets and then
 * clears again.
 */
#include "platform/text/relative_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform::text {
namespace {

constexpr std::int64_t kDay = 86400;

// `now` moved back by `seconds` and `nanos`.
Instant Before(Instant now, std::int64_t seconds, std::int32_t nanos = 0) {
  Instant t{now.seconds - seconds, now.nanos - nanos};
  // Borrows a second so that the nanoseconds stay between 0 and 999999999. From 250000000, going
  // back 999999999 gives -749999999, which becomes 250000001 with one more second taken off. One
  // borrow is enough while both inputs are below a full second.
  if (t.nanos < 0) {
    t.nanos += 1000000000;
    --t.seconds;
  }
  return t;
}

TEST(RelativeTime, EveryRowFromItsFirstSecondToItsLast) {
  // The fraction is not zero, so rows with many nanoseconds cross a second's border and the
  // subtraction under test has to borrow as well.
  const Instant now{1700000000, 250000000};
  // Counts are rounded down: 119.999999999 seconds are still 1 minute. A month is 30 days and a
  // year 360, so 1080 days give 3 years. The exception is "2 years", which begins at 540 days.
  // From 13320 days, 37 such years, no number is given.
  struct Case {
    std::int64_t seconds;  // the distance in the past
    std::int32_t nanos;
    std::string want;
  };
  // For each row: its first distance, and the last nanosecond before the next row.
  const Case cases[] = {
      {0, 0, "now"},
      {0, 999999999, "now"},
      {1, 0, "1 second ago"},
      {1, 999999999, "1 second ago"},
      {2, 0, "2 seconds ago"},
      {59, 900000000, "59 seconds ago"},
      {60, 0, "1 minute ago"},
      {90, 0, "1 minute ago"},
      {119, 999999999, "1 minute ago"},
      {120, 0, "2 minutes ago"},
      {3599, 999999999, "59 minutes ago"},
      {3600, 0, "1 hour ago"},
      {7199, 999999999, "1 hour ago"},
      {7200, 0, "2 hours ago"},
      {3 * 3600, 0, "3 hours ago"},
      {kDay - 1, 999999999, "23 hours ago"},
      {kDay, 0, "1 day ago"},
      {2 * kDay - 1, 999999999, "1 day ago"},
      {2 * kDay, 0, "2 days ago"},
      {7 * kDay - 1, 0, "6 days ago"},
      {7 * kDay, 0, "1 week ago"},
      {14 * kDay - 1, 0, "1 week ago"},
      {14 * kDay, 0, "2 weeks ago"},
      {30 * kDay - 1, 0, "4 weeks ago"},
      {30 * kDay, 0, "1 month ago"},
      {60 * kDay - 1, 0, "1 month ago"},
      {60 * kDay, 0, "2 months ago"},
      {360 * kDay - 1, 0, "11 months ago"},
      {360 * kDay, 0, "1 year ago"},
      {540 * kDay - 1, 0, "1 year ago"},
      {540 * kDay, 0, "2 years ago"},
      {720 * kDay - 1, 0, "2 years ago"},
      {720 * kDay, 0, "2 years ago"},
      {1080 * kDay - 1, 0, "2 years ago"},
      {1080 * kDay, 0, "3 years ago"},
      {13320 * kDay - 1, 0, "36 years ago"},
      {13320 * kDay, 0, "a long while ago"},
      {2000 * 365 * kDay, 0, "a long while ago"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + "s " + std::to_string(c.nanos) + "ns");
    EXPECT_EQ(RelativeTime(Before(now, c.seconds, c.nanos), now), c.want);
  }
}

TEST(RelativeTime, TimesAheadSayFromNow) {
  const Instant now{1700000000, 0};
  EXPECT_EQ(RelativeTime({now.seconds + 3 * kDay, 0}, now), "3 days from now");
  // One and a half seconds round down to 1, as they do for the past. Less than a second in the row
  // below is "now", with no direction.
  EXPECT_EQ(RelativeTime({now.seconds + 1, 500000000}, now), "1 second from now");
  EXPECT_EQ(RelativeTime({now.seconds, 999999999}, now), "now");
  EXPECT_EQ(RelativeTime({now.seconds + 13320 * kDay, 0}, now), "a long while from now");
}

TEST(ParseUTCDateTime, TakesOnlyTheUTCFormWithAnExistingDate) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only when ok is true, so refused rows leave it at its default.
    Instant want;
  };
  // The fraction takes one to nine digits and is scaled to nanoseconds, so ".5" is 500000000. An
  // hour may have one digit but not three, and second 60 is refused, which leaves out leap
  // seconds. Dates before 1970 give negative seconds.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", true, {0, 0}},
      {"2019-01-01T10:20:30.5Z", true, {1546338030, 500000000}},
      {"2019-01-01T10:20:30.123456789Z", true, {1546338030, 123456789}},
      {"2019-01-01T1:02:03Z", true, {1546304523, 0}},
      {"2020-02-29T00:00:00Z", true, {1582934400, 0}},
      {"0001-01-01T00:00:00Z", true, {-62135596800, 0}},
      {"2019-01-01T10:20:30+01:00", false, {}},
      {"2019-01-01T10:20:30", false, {}},
      {"2019-01-01T10:20:30.Z", false, {}},
      {"2019-01-01T10:20:30.1234567890Z", false, {}},
      {"2019-02-29T00:00:00Z", false, {}},
      {"2019-13-01T00:00:00Z", false, {}},
      {"2019-01-01T24:00:00Z", false, {}},
      {"2019-01-01T00:60:00Z", false, {}},
      {"2019-01-01T00:00:60Z", false, {}},
      {"2019-01-01T100:00:00Z", false, {}},
      {"2019-01-01T00:00:00Zx", false, {}},
      {"2019-01-01 00:00:00Z", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Instant> got = ParseUTCDateTime(c.text);
    // The branch below reads the value or the error by c.ok, so a mismatch has to end the test
    // here.
    ASSERT_EQ(got.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*got, c.want);
    } else {
      EXPECT_EQ(got.error().message,
                "parsing time \"" + std::string(c.text) +
                    "\": not a UTC date-time of the form YYYY-MM-DDThh:mm:ss[.fraction]Z");
    }
  }
}

TEST(Now, FollowsTheClockThatIsSetAndTheSystemOtherwise) {
  SetClock([] { return Instant{42, 7}; });
  EXPECT_EQ(Now(), (Instant{42, 7}));
  // Null brings the system clock back; otherwise the fixed instant would stay set for later tests
  // in the same process.
  SetClock(nullptr);
  const Instant system = Now();
  // This bound lies in September 2020, so the test needs a machine whose clock is set.
  EXPECT_GT(system.seconds, 1600000000);
  EXPECT_GE(system.nanos, 0);
  EXPECT_LT(system.nanos, 1000000000);
}

}  // namespace
}  // namespace platform::text
