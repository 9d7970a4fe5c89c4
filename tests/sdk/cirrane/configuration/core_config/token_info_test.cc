/*
 * Checks how claims are read from stored tokens and how strict the base64 decoder is. Stored()
 * wraps a claims part into a three-part token, which the two token readers turn into plain
 * records. A token that cannot be read gives an empty record and no error.
 */
#include "sdk/cirrane/configuration/core_config/token_info.h"

#include <gtest/gtest.h>

namespace sdk::cirrane::configuration::core_config {
namespace {

std::string Stored(const std::string& claims) {
  return "Bearer eyJhbGciOiJub25lIn0." + claims + ".sig";
}

TEST(IAMTokenInfo, ClaimsOrNothing) {
  struct Case {
    const char* name;
    std::string token;
    std::string want_email;
    std::int64_t want_exp = 0;
  };
  // A token needs two points, and its payload may come without padding. A remainder of one
  // character, as in length 4n+1, can never be valid base64, because it carries only 6 bits.
  const Case cases[] = {
      {"no point", "Bearer abc", ""},
      {"one point", "Bearer eyJlbWFpbCI6ImFAYiJ9.x", ""},
      {"length 4n", Stored("eyJlbWFpbCI6ImFubkBleGFtcGxlLmNvbSJ9"), "ann@example.com"},
      {"length 4n+3 unpadded", Stored("eyJlbWFpbCI6ImFubkBleGFtcGxlLmNvIn0"), "ann@example.co"},
      {"length 4n+2 unpadded", Stored("eyJlbWFpbCI6ImFAYiIsImV4cCI6InNvb24ifQ"), ""},
      {"length 4n+1", Stored("eyJlbWFpbCI6ImFubkBleGFtcGxlLmNvbSJ9x"), ""},
      {"line breaks are skipped", Stored("eyJlbWFpbCI6ImFu\r\n\r\nbkBleGFtcGxlLmNvbSJ9"),
       "ann@example.com"},
      {"claim names ignore case", Stored("eyJFTUFJTCI6ImNAZCIsImV4cCI6MTcwMDAwMDAwMH0"), "c@d",
       1700000000},
      {"a fraction for exp empties every claim", Stored("eyJlbWFpbCI6ImFAYiIsImV4cCI6MS41RTl9"),
       ""},
      {"URL-safe payloads decode too", Stored("eyJlbWFpbCI6InhAeSIsIm5hbWUiOiLDv8O-w70_PiJ9"),
       "x@y"},
      {"foreign characters", Stored("eyJlbWFp*CI6ImFAYiJ9"), ""},
      {"not an object", Stored("WzFd"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IAMTokenInfo info = NewIAMTokenInfo(c.token);
    EXPECT_EQ(info.UserEmail, c.want_email);
    EXPECT_EQ(info.Expiray.time.time_since_epoch().count(), c.want_exp);
    if (c.want_email.empty()) {
      // It is all or nothing: one claim of the wrong type also discards those that were good, so
      // the whole record is compared with an empty one.
      EXPECT_EQ(info, IAMTokenInfo{});
    }
  }
}

TEST(UAATokenInfo, ReadsItsThreeClaims) {
  const UAATokenInfo info =
      NewUAATokenInfo(Stored("eyJ1c2VyX25hbWUiOiJ1biIsImVtYWlsIjoiZUBmIiwidXNlcl9pZCI6IjQyIn0"));
  EXPECT_EQ(info, (UAATokenInfo{"un", "e@f", "42"}));
  // Without the two points no claim is set, as with the IAM reader.
  EXPECT_EQ(NewUAATokenInfo("bearer x"), UAATokenInfo{});
}

TEST(Base64Decode, StandardAlphabetOnly) {
  EXPECT_EQ(base64Decode("YWI="), "ab");
  EXPECT_EQ(base64Decode("YWJj"), "abc");
  EXPECT_EQ(base64Decode("YR=="), "a");  // trailing bits need not be zero
  // The decoder refuses the URL-safe alphabet, and "YWI" below for its missing padding. The IAM
  // reader accepts both, so that tolerance does not come from base64Decode.
  EXPECT_EQ(base64Decode("-_-_"), std::nullopt);
  EXPECT_EQ(base64Decode("YW=I"), std::nullopt);
  EXPECT_EQ(base64Decode("YWI"), std::nullopt);
  EXPECT_EQ(base64Decode("Y==="), std::nullopt);
}

}  // namespace
}  // namespace sdk::cirrane::configuration::core_config
