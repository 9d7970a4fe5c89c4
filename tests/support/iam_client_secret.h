// The IAM client secrets that tests meet: the test binaries' own, and whether the built program
// has one.
#pragma once

#include <string_view>

namespace support {

// What IAMClientSecret() gives inside the test binaries.
inline constexpr std::string_view kTestIAMClientSecret = "tq";

// Whether the built program was configured with a secret: without one, a refresh says so and
// sends nothing. The secret itself stays in the program's own source.
inline constexpr bool kBinaryHasIAMClientSecret = VELMORA_BINARY_HAS_IAM_CLIENT_SECRET;

}  // namespace support
