/*
 * Converts between date-time text and a DateTime, which holds UTC seconds since 1970-01-01,
 * nanoseconds and a zone offset in minutes. ParseDateTime runs ParseForm once per read form until
 * one accepts; ParseForm subtracts the offset to reach UTC, and FormatDateTime adds it back to
 * print local time. DaysFromCivil and CivilFromDays are inverses, both counting years from 1 March
 * so that a leap day comes last.
 */
#include "models/date_time.h"

#include <array>
#include <cstdio>

namespace models {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year that began the March before.
  y -= m <= 2;
  // Division truncates toward zero, so the shift by 399 makes it round down: year -1 gives era -1
  // and yoe 399, never a negative yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 1 March gives 0, and 1 January, as month 10, gives (1530 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era 4 and doe 135080 add up to 719468, so
  // the result is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096 -
  // 100 + 4 - 1 = 145999 gives year 399; without the final term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// How a read form treats the digits after the seconds.
enum class Fraction { kExactlySix, kExactlyThree, kAnyOrNone, kUpToNine };

// The read forms, tried in this order; the first that parses wins.
constexpr std::array kReadForms = {Fraction::kExactlySix, Fraction::kExactlyThree,
                                   Fraction::kAnyOrNone, Fraction::kUpToNine};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool Done() const { return pos_ == text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  // Does not check the end, so call it only after Digit or Peek has found a character.
  void Skip() { ++pos_; }
  bool Digit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
  // Reads between min and max digits.
  bool Number(int min, int max, std::int64_t* out, int* count = nullptr) {
    std::int64_t v = 0;
    int n = 0;
    while (n < max && Digit()) {
      v = v * 10 + (text_[pos_++] - '0');
      ++n;
    }
    if (count) *count = n;
    *out = v;
    // On failure the digits read stay consumed and the output is still written, so callers must
    // give up rather than retry.
    return n >= min;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Writes the output only once every check has passed, so a refused form leaves it untouched for
// the next try.
bool ParseForm(std::string_view text, Fraction fraction, DateTime* out) {
  Scanner s(text);
  std::int64_t year, month, day, hour, minute, second;
  if (!s.Number(4, 4, &year) || !s.Take('-') || !s.Number(2, 2, &month) || !s.Take('-') ||
      !s.Number(2, 2, &day) || !s.Take('T') || !s.Number(2, 2, &hour) || !s.Take(':') ||
      !s.Number(2, 2, &minute) || !s.Take(':') || !s.Number(2, 2, &second)) {
    return false;
  }
  std::int64_t nanos = 0;
  if (s.Peek('.')) {
    s.Take('.');
    std::int64_t digits_value = 0;
    int digits = 0;
    // Digits past the ninth are read and dropped.
    if (!s.Number(1, 9, &digits_value, &digits)) return false;
    int total = digits;
    for (; s.Digit(); ++total) s.Skip();
    // The check uses the full digit count, including dropped digits; kAnyOrNone has no limit here.
    if ((fraction == Fraction::kExactlySix && total != 6) ||
        (fraction == Fraction::kExactlyThree && total != 3) ||
        (fraction == Fraction::kUpToNine && total > 9)) {
      return false;
    }
    nanos = digits_value;
    // Scales the digits kept to nanoseconds: ".25" is 25 with two digits, and seven
    // multiplications make it 250000000.
    for (int i = digits; i < 9; ++i) nanos *= 10;
  } else if (fraction == Fraction::kExactlySix || fraction == Fraction::kExactlyThree) {
    return false;
  }
  std::int64_t offset_minutes = 0;
  if (!s.Take('Z')) {
    int sign = s.Take('+') ? 1 : (s.Take('-') ? -1 : 0);
    std::int64_t oh, om;
    if (sign == 0 || !s.Number(2, 2, &oh) || !s.Take(':') || !s.Number(2, 2, &om) || oh > 23 ||
        om > 59) {
      return false;
    }
    // The sign covers hours and minutes together: "-03:30" gives -210.
    offset_minutes = sign * (oh * 60 + om);
  }
  // Text after the zone is refused. The month range is tested before DaysInMonth, which uses the
  // month as an index. A leap second, 60, is refused.
  if (!s.Done() || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 ||
      second > 59) {
    return false;
  }
  const std::int64_t local =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
          kSecondsPerDay +
      hour * 3600 + minute * 60 + second;
  out->seconds = local - offset_minutes * 60;
  out->nanos = static_cast<std::int32_t>(nanos);
  out->offset_minutes = static_cast<std::int32_t>(offset_minutes);
  return true;
}

}  // namespace

// The month must be 1 to 12, as it indexes the table unchecked. By the century rule 1900 has 28
// days in February and 2000 has 29.
unsigned DaysInMonth(std::int64_t year, unsigned month) {
  constexpr std::array<unsigned, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

platform::Result<DateTime> ParseDateTime(std::string_view text) {
  // Empty text is not an error: it gives second 0.
  if (text.empty()) return DateTime{.seconds = 0};
  DateTime value;
  for (Fraction form : kReadForms) {
    if (ParseForm(text, form, &value)) return value;
  }
  // The last form tried is the most permissive one, so its failure stands for all.
  return platform::MakeError("parsing time \"" + std::string(text) +
                             "\": not a date-time with seconds and a zone offset");
}

std::string FormatDateTime(const DateTime& value) {
  const std::int64_t local = value.seconds + std::int64_t{value.offset_minutes} * 60;
  std::int64_t days = local / kSecondsPerDay;
  std::int64_t rest = local % kSecondsPerDay;
  // Before 1970 the remainder can be negative. Local second -1 gives day 0 and rest -1, corrected
  // to day -1 and 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const Civil civil = CivilFromDays(days);
  char buf[64];
  const std::int64_t year = civil.year;
  // The year's sign is printed apart so that the padding covers four digits: -5 becomes "-0005".
  // Nanoseconds are cut to milliseconds, not rounded, so 999999999 prints as 999.
  int n = std::snprintf(buf, sizeof buf, "%s%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03d",
                        year < 0 ? "-" : "", static_cast<long long>(year < 0 ? -year : year),
                        civil.month, civil.day, static_cast<long long>(rest / 3600),
                        static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60),
                        value.nanos / 1000000);
  std::string out(buf, static_cast<std::size_t>(n));
  // A zero offset always prints as "Z", even if the text read had "+00:00".
  if (value.offset_minutes == 0) {
    out += 'Z';
  } else {
    // The magnitude is split without its sign; otherwise -210 would put a minus on both the hours
    // and the minutes.
    const int off = value.offset_minutes < 0 ? -value.offset_minutes : value.offset_minutes;
    n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", value.offset_minutes < 0 ? '-' : '+',
                      off / 60, off % 60);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace models
