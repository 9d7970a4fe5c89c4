/*
 * Turns strict UTC date-time text into an Instant, and the distance between two Instants into
 * words. ParseUTCDateTime cuts the text at fixed positions, checks each field and adds them up as
 * seconds since the epoch; RelativeTime reduces the distance to whole seconds and looks up its
 * phrase in kRows. Now prefers the clock stored by SetClock; nothing locks it, so set it before
 * other threads call Now.
 */
#include "platform/text/relative_time.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/number.h"
#include "platform/text/printf.h"
#include "platform/text/split.h"

namespace platform::text {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// The first row whose bound the distance is below gives the phrase; a row with a unit counts the
// distance in that unit ("%d"). "%s" is "ago" or "from now".
struct Row {
  std::int64_t below;  // seconds
  std::string_view phrase;
  std::int64_t unit = 0;  // seconds; 0: the phrase holds no count
};

// Bounds must stay ascending, since the first match wins. A month counts as 30 days and a year as
// 360. "2 years" needs its own row: 600 days divided by 360 would give 1.
constexpr Row kRows[] = {
    {1, "now"},
    {2, "1 second %s"},
    {kMinute, "%d seconds %s", 1},
    {2 * kMinute, "1 minute %s"},
    {kHour, "%d minutes %s", kMinute},
    {2 * kHour, "1 hour %s"},
    {kDay, "%d hours %s", kHour},
    {2 * kDay, "1 day %s"},
    {7 * kDay, "%d days %s", kDay},
    {14 * kDay, "1 week %s"},
    {30 * kDay, "%d weeks %s", 7 * kDay},
    {60 * kDay, "1 month %s"},
    {360 * kDay, "%d months %s", 30 * kDay},
    {540 * kDay, "1 year %s"},
    {720 * kDay, "2 years %s"},
    {13320 * kDay, "%d years %s", 360 * kDay},
};
constexpr std::string_view kLongWhile = "a long while %s";

// The number that `digits` spells when it is `min` to `max` decimal digits and nothing else.
std::optional<std::uint32_t> Digits(std::string_view digits, std::size_t min, std::size_t max) {
  if (digits.size() < min || digits.size() > max) return std::nullopt;
  return ParseNumber<std::uint32_t>(digits);  // an unsigned kind takes no sign
}

std::function<Instant()>& Clock() {
  // Built on first use, so it is ready even for calls made during static initialization. An empty
  // function means the system clock.
  static std::function<Instant()> clock;
  return clock;
}

}  // namespace

Result<Instant> ParseUTCDateTime(std::string_view text) {
  const auto fail = [&] {
    return MakeError(
        Sprintf("parsing time %q: not a UTC date-time of the form "
                "YYYY-MM-DDThh:mm:ss[.fraction]Z",
                text));
  };
  // "YYYY-MM-DD" "T" "h:mm:ss[.f]" "Z"
  if (text.size() < 11 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      !text.ends_with('Z')) {
    return fail();
  }
  // With 'T' at index 10 and a final 'Z' the text has at least 12 characters, so the length cannot
  // wrap; it leaves out the 11 leading characters and the 'Z'.
  const std::vector<std::string_view> clock = Split(text.substr(11, text.size() - 12), ':');
  if (clock.size() != 3) return fail();
  const std::size_t dot = clock[2].find('.');
  const std::string_view fraction_digits =
      dot == std::string_view::npos ? std::string_view("0") : clock[2].substr(dot + 1);
  const auto year = Digits(text.substr(0, 4), 4, 4);
  const auto month = Digits(text.substr(5, 2), 2, 2);
  const auto day = Digits(text.substr(8, 2), 2, 2);
  const auto hour = Digits(clock[0], 1, 2);
  const auto minute = Digits(clock[1], 2, 2);
  // Without a dot this is substr(0, npos), the whole field.
  const auto second = Digits(clock[2].substr(0, dot), 2, 2);
  auto fraction = Digits(fraction_digits, 1, 9);
  if (!year || !month || !day || !hour || !minute || !second || !fraction) return fail();
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                         std::chrono::month(*month), std::chrono::day(*day)};
  // ok() rejects days such as 30 February; a leap second, 60, is refused too.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return fail();
  // Scales the fraction to nanoseconds: ".25" is 25 times ten seven times over, 250000000.
  for (std::size_t i = fraction_digits.size(); i < 9; ++i) *fraction *= 10;
  const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return Instant{days * kDay + *hour * kHour + *minute * kMinute + *second,
                 static_cast<std::int32_t>(*fraction)};
}

std::string RelativeTime(Instant then, Instant now) {
  std::int64_t seconds = now.seconds - then.seconds;
  // May be negative and then borrows a second below: from 10.9 s to 12.1 s gives 2 and -800000000,
  // so 1 whole second.
  std::int64_t nanos = std::int64_t{now.nanos} - then.nanos;
  const bool future = seconds < 0 || (seconds == 0 && nanos < 0);
  if (future) {
    seconds = -seconds;
    nanos = -nanos;
  }
  // Whole seconds of the distance, rounded down: against whole-second bounds and units only
  // they count.
  if (nanos < 0) --seconds;
  const std::string_view label = future ? "from now" : "ago";
  for (const Row& row : kRows) {
    if (seconds >= row.below) continue;
    // Arguments are matched by position, so a phrase without a count must get the label alone.
    if (row.unit == 0) return Sprintf(row.phrase, label);
    // 20 days is below the 30-day bound and 20 / 7 gives "2 weeks ago".
    return Sprintf(row.phrase, seconds / row.unit, label);
  }
  return Sprintf(kLongWhile, label);
}

Instant Now() {
  if (Clock()) return Clock()();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Floor, not truncation, keeps the nanoseconds non-negative for times before 1970.
  const auto whole = std::chrono::floor<std::chrono::seconds>(since);
  return {whole.count(),
          static_cast<std::int32_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(since - whole).count())};
}

void SetClock(std::function<Instant()> clock) { Clock() = std::move(clock); }

}  // namespace platform::text
