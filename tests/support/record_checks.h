// Checks that the tests of record tables share.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.h"
#include "platform/result.h"

namespace support {

// The record read from `body` and written back, or "decode error: " and the failure.
template <platform::json::Record R>
std::string RoundTrip(std::string_view body) {
  R record{};
  const platform::Result<void> decoded = platform::json::DecodeText(body, record);
  if (!decoded) return "decode error: " + decoded.error().message;
  return platform::json::Encode(record);
}

// Fails the test where a key of R's table does not come after the one before it: the table's
// order is the order of writing.
template <platform::json::Record R>
void ExpectKeysAscend() {
  std::vector<std::string_view> keys;
  platform::json::ForEachField<R>([&](const auto& f) { keys.push_back(f.key); });
  for (std::size_t i = 1; i < keys.size(); ++i) {
    EXPECT_LT(keys[i - 1], keys[i]) << "keys out of order";
  }
}

// A body read and written back by `round_trip` (a RoundTrip<R>), and what must come out.
struct RoundTripCase {
  const char* name;
  std::string (*round_trip)(std::string_view);
  const char* body;
  const char* want;  // nullptr: the body itself
};

inline void ExpectRoundTrips(std::span<const RoundTripCase> cases) {
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.round_trip(c.body), c.want == nullptr ? c.body : c.want);
  }
}

}  // namespace support
