/*
 * Words the failures that the Validate templates find and runs the text and number tests they
 * call. A template picks the broken rule, a builder here fills in code, path, location and
 * message, and Composite wraps a record's entries into one error. Format rules go through the
 * table of DefaultFormats to a check, which in turn runs its pattern through Matches. State kept
 * between calls is that table and the cache of compiled patterns, which a mutex guards.
 */
#include "models/validation.h"

#include <map>
#include <memory>
#include <mutex>

#include "models/date_time.h"
#include "platform/regex/regex.h"
#include "platform/text/printf.h"
#include "platform/unicode/fold.h"

namespace models {
namespace {

// None of these may equal 422, since IsComposite goes by the code alone.
constexpr int kCodeInvalidType = 601;
constexpr int kCodeRequired = 602;
constexpr int kCodePattern = 605;
constexpr int kCodeEnum = 606;
constexpr int kCodeMultipleOf = 607;
constexpr int kCodeMaximum = 608;
constexpr int kCodeMinimum = 609;

constexpr std::string_view kCompositeMessage = "validation failure list";

// Each hyphen is optional by itself and (?i) takes both cases, so 32 bare hex digits match too.
constexpr std::string_view kUuidPattern =
    "(?i)^[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{12}$";
// Expects lower-cased text, hence the small z. A zone is required: "10:20:30" alone does not
// match.
constexpr std::string_view kTimeOfDayPattern =
    "^([0-9]{2}):([0-9]{2}):([0-9]{2})(.[0-9]+)?(z|([+-][0-9]{2}:[0-9]{2}))$";

// Leaves value unset; builders that have an offending value or a bound add it afterwards.
ValidationError Failure(int code, std::string_view path, std::string message) {
  ValidationError e;
  e.code = code;
  e.name = std::string(path);
  e.in = std::string(kLocationBody);
  e.message = std::move(message);
  return e;
}

// A failed bound or factor: the message names it, and it is the failure's value.
ValidationError IntegerFailure(int code, std::string_view path, std::string_view format,
                               std::int64_t limit) {
  // The format must take path, location and limit in this order.
  ValidationError e =
      Failure(code, path, platform::text::Sprintf(format, path, kLocationBody, limit));
  e.value = limit;
  return e;
}

// Builds the printed list and the separate texts in one pass: "ipv4", "ipv6", "both" give "[ipv4
// ipv6 both]".
template <class T>
std::string Bracketed(std::span<const T> values, std::vector<std::string>* texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ' ';
    std::string text;
    if constexpr (std::is_same_v<T, std::int64_t>) {
      text = std::to_string(values[i]);
    } else {
      text = std::string(values[i]);
    }
    // Must come before the move below, which gives the text away.
    out += text;
    texts->push_back(std::move(text));
  }
  return out + "]";
}

// The permitted values are printed as [a b c].
template <class V, class T>
ValidationError EnumFailure(std::string_view path, V value, std::span<const T> allowed) {
  std::vector<std::string> texts;
  const std::string list = Bracketed(allowed, &texts);
  ValidationError e =
      Failure(kCodeEnum, path,
              platform::text::Sprintf("%s in %s should be one of %v", path, kLocationBody, list));
  e.value = std::move(value);
  e.values = std::move(texts);
  return e;
}

// The caller must have checked that two digits stand at this position: "07" gives 0 * 10 + 7 = 7.
int TwoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// True for empty text, so callers check the length themselves.
bool IsDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A calendar date YYYY-MM-DD whose day exists in its month.
bool IsDate(std::string_view s) {
  // The length is tested first, as the indexes and substr calls after it rely on ten characters.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !IsDigits(s.substr(0, 4)) ||
      !IsDigits(s.substr(5, 2)) || !IsDigits(s.substr(8, 2))) {
    return false;
  }
  const int year = TwoDigits(s, 0) * 100 + TwoDigits(s, 2);
  const int month = TwoDigits(s, 5);
  const int day = TwoDigits(s, 8);
  // Keeps the month within 1 to 12 before DaysInMonth gets it. The 29th of February then passes
  // for 2024 and fails for 2023.
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= static_cast<int>(DaysInMonth(year, static_cast<unsigned>(month)));
}

bool IsUuid(std::string_view text) { return detail::Matches(kUuidPattern, text); }

bool IsDateTimeText(std::string_view text) {
  if (text.size() < 4) return false;
  // Lowering once lets "T" and "Z" appear in either case. The views below point into this string.
  const std::string lower = platform::unicode::ToLower(text);
  const std::size_t first = lower.find('t');
  if (first == std::string::npos) return false;
  const std::string_view date = std::string_view(lower).substr(0, first);
  std::string_view time = std::string_view(lower).substr(first + 1);
  time = time.substr(0, time.find('t'));
  if (!IsDate(date) || !detail::Matches(kTimeOfDayPattern, time)) return false;
  // Reads fixed positions, which the pattern match above guarantees to be digits. Second 60 is
  // refused.
  return TwoDigits(time, 0) <= 23 && TwoDigits(time, 3) <= 59 && TwoDigits(time, 6) <= 59;
}

}  // namespace

// Recurses, so a nested composite prints its own heading line before its entries. One without
// entries prints its message with no colon.
std::string ValidationError::Error() const {
  if (!IsComposite() || errors.empty()) return message;
  std::string out = message + ":";
  for (const ValidationError& e : errors) out += "\n" + e.Error();
  return out;
}

// The first entry of a name wins. CheckValue turns nullptr into UnknownFormat.
Formats::Test Formats::Find(std::string_view name) const {
  for (const auto& [format, test] : tests_) {
    if (format == name) return test;
  }
  return nullptr;
}

const Formats& DefaultFormats() {
  // Built on the first call, once even with several threads, and kept, so the reference stays
  // valid.
  static const Formats formats{{kFormatUUID, &IsUuid}, {kFormatDateTime, &IsDateTimeText}};
  return formats;
}

ValidationError NotOneOf(std::string_view path, std::string value,
                         std::span<const std::string_view> allowed) {
  return EnumFailure(path, std::move(value), allowed);
}

namespace detail {

ValidationError Required(std::string_view path) {
  return Failure(kCodeRequired, path,
                 platform::text::Sprintf("%s in %s is required", path, kLocationBody));
}

// Within detail this overload hides the one for text, which is why CheckValue calls that as
// models::NotOneOf.
ValidationError NotOneOf(std::string_view path, std::int64_t value,
                         std::span<const std::int64_t> allowed) {
  return EnumFailure(path, value, allowed);
}

ValidationError NoMatch(std::string_view path, std::string_view pattern) {
  return Failure(
      kCodePattern, path,
      platform::text::Sprintf("%s in %s should match '%s'", path, kLocationBody, pattern));
}

ValidationError WrongFormat(std::string_view path, std::string_view format, std::string_view text) {
  ValidationError e = Failure(kCodeInvalidType, path,
                              platform::text::Sprintf("%s in %s must be of type %s: %q", path,
                                                      kLocationBody, format, text));
  e.value = std::string(text);
  return e;
}

// The failure's name is the format here, not the field's path.
ValidationError UnknownFormat(std::string_view format) {
  return Failure(kCodeInvalidType, format,
                 platform::text::Sprintf("%s is an invalid type name", format));
}

// The bound itself is allowed: minimum 1 refuses 0 and accepts 1.
ValidationError BelowMinimum(std::string_view path, std::int64_t bound) {
  return IntegerFailure(kCodeMinimum, path, "%s in %s should be greater than or equal to %v",
                        bound);
}

ValidationError AboveMaximum(std::string_view path, std::int64_t bound) {
  return IntegerFailure(kCodeMaximum, path, "%s in %s should be less than or equal to %v", bound);
}

ValidationError NotMultiple(std::string_view path, std::int64_t factor) {
  return IntegerFailure(kCodeMultipleOf, path, "%s in %s should be a multiple of %v", factor);
}

// Has no path of its own; only the entries say where the failures are.
ValidationError Composite(std::vector<ValidationError> entries) {
  ValidationError e;
  e.code = ValidationError::kCompositeCode;
  e.message = std::string(kCompositeMessage);
  e.errors = std::move(entries);
  return e;
}

// Searches anywhere in the text, so a pattern that must cover all of it needs its own ^ and $.
bool Matches(std::string_view pattern, std::string_view text) {
  static std::mutex mutex;
  // Entries are never removed and each Regex has its own allocation, so a pointer to one outlives
  // the lock. std::less<> allows lookup by string_view without a copy.
  static std::map<std::string, std::unique_ptr<platform::regex::Regex>, std::less<>> compiled;
  const platform::regex::Regex* regex;
  {
    std::lock_guard lock(mutex);
    auto it = compiled.find(pattern);
    if (it == compiled.end()) {
      it = compiled.emplace(std::string(pattern), std::make_unique<platform::regex::Regex>(pattern))
               .first;
    }
    regex = it->second.get();
  }
  // Runs outside the lock, so threads can search at the same time.
  return regex->Search(text);
}

bool IsMultiple(std::int64_t value, std::int64_t factor) {
  // The quotient must also stay within the integers a double holds exactly.
  constexpr std::int64_t kMaxExact = (std::int64_t{1} << 53) - 1;
  // Must precede the remainder, as dividing by 0 is undefined.
  if (factor == 0) return false;
  if (value % factor != 0) return false;
  const std::int64_t quotient = value / factor;
  // With value 2^53, factor 1 fails, but factor 2 gives 2^52 and passes.
  return quotient <= kMaxExact && quotient >= -kMaxExact;
}

}  // namespace detail
}  // namespace models
