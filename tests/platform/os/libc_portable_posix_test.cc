// The release file's own forms of glibc functions that glibc 2.34 lacks read as glibc's do.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

// Tests the C23 forms of strtol and strtoul, and arc4random, through declarations made here, so no
// header has to supply them. A table checks the value and the end position of each parse together,
// and calls after it cover overflow and negation.
extern "C" long __isoc23_strtol(const char*, char**, int) noexcept;
extern "C" unsigned long __isoc23_strtoul(const char*, char**, int) noexcept;
extern "C" std::uint32_t arc4random() noexcept;

namespace {

TEST(LibcPortable, TheC23StrtolFamilyAlsoReadsABinaryNumberWhereTheBaseAllowsIt) {
  struct Case {
    const char* text;
    int base;
    long want;
    std::size_t read;  // how many characters the number takes
  };
  // Sixty-four ones fill a 64-bit unsigned long exactly: too large for strtol, yet equal to
  // ULONG_MAX for strtoul, which therefore reports no error.
  const std::string ones(64, '1');
  // A prefix counts only with a binary digit after it: "0b2" reads just the 0 and stops at the b.
  // In base 16 the b is itself a digit, giving 0xb101.
  const Case cases[] = {
      {"0b101", 0, 5, 5}, {"0B101", 2, 5, 5}, {"  -0b11z", 0, -3, 7}, {"+0b1", 0, 1, 4},
      {"0b2", 0, 0, 1},   {"0b", 2, 0, 1},    {"0b101", 10, 0, 1},    {"0b101", 16, 0xb101, 5},
      {"0x1f", 0, 31, 4}, {"017", 0, 15, 3},  {"-12", 10, -12, 3},    {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in base " + std::to_string(c.base));
    char* end = nullptr;
    EXPECT_EQ(__isoc23_strtol(c.text, &end, c.base), c.want);
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.read);
  }
  // Past the type's range, as before: the nearest bound and ERANGE.
  const std::string big = "0b" + ones;
  // A successful call leaves errno alone, so it is cleared before each check.
  errno = 0;
  char* end = nullptr;
  EXPECT_EQ(__isoc23_strtol(big.c_str(), &end, 0), LONG_MAX);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(end, big.c_str() + big.size());
  // The minus sign negates in the unsigned type, so 1 wraps to ULONG_MAX.
  EXPECT_EQ(__isoc23_strtoul("-0b1", nullptr, 0), ULONG_MAX);
  errno = 0;
  EXPECT_EQ(__isoc23_strtoul(big.c_str(), nullptr, 2), ULONG_MAX);
  EXPECT_EQ(errno, 0);
}

TEST(LibcPortable, Arc4randomGivesEveryBit) {
  // A bit stuck at 0 stays clear in `any`, and one stuck at 1 stays set in `all`. Over 64 fair
  // draws, chance does this to a given bit with odds of 2 in 2^64.
  std::uint32_t any = 0, all = ~0u;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t value = arc4random();
    any |= value;
    all &= value;
  }
  EXPECT_EQ(any, ~0u);
  EXPECT_EQ(all, 0u);
}

}  // namespace
