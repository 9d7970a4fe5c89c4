/*
 * Runs one table of texts through ParseNumber as a signed 64-bit integer, as an unsigned one and
 * as a double, so that each row shows where the three types part. Read turns the optional result
 * into text, which lets a row state a refusal as "none" beside printed values.
 */
#include "platform/text/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform::text {
namespace {

// The number read, or "none".
template <class N>
std::string Read(std::string_view text) {
  const std::optional<N> n = ParseNumber<N>(text);
  return n ? std::to_string(*n) : "none";
}

TEST(ParseNumber, ReadsTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    std::string int64, uint64, float64;
  };
  // The integer limits sit at 2^63 - 1 and 2^64 - 1, so 2^63 is refused as int64 but read as
  // uint64. As doubles, 2^63 - 1 and 2^63 print alike, because a double has too few digits to tell
  // them apart.
  const Case cases[] = {
      {"42", "42", "42", "42.000000"},
      {"-42", "-42", "none", "-42.000000"},
      {"+42", "42", "none", "42.000000"},
      {"+", "none", "none", "none"},
      {"+-1", "none", "none", "none"},
      {"++1", "none", "none", "none"},
      {"", "none", "none", "none"},
      {" 1", "none", "none", "none"},
      {"1 ", "none", "none", "none"},
      {"0x10", "none", "none", "none"},
      {"1.5", "none", "none", "1.500000"},
      {"2e3", "none", "none", "2000.000000"},
      {"9223372036854775807", "9223372036854775807", "9223372036854775807",
       "9223372036854775808.000000"},
      {"9223372036854775808", "none", "9223372036854775808", "9223372036854775808.000000"},
      {"18446744073709551616", "none", "none", "18446744073709551616.000000"},
      {"1e400", "none", "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read<std::int64_t>(c.text), c.int64);
    EXPECT_EQ(Read<std::uint64_t>(c.text), c.uint64);
    EXPECT_EQ(Read<double>(c.text), c.float64);
  }
}

}  // namespace
}  // namespace platform::text
