// The IAM client secrets that tests meet: the test binaries' own, and the built program's.
#pragma once

#include <string_view>

namespace support {

// What IAMClientSecret() gives inside the test binaries.
inline constexpr std::string_view kTestIAMClientSecret = "tq";
// What the built program was configured with; "" when it was built without one.
inline constexpr std::string_view kBinaryIAMClientSecret = VELMORA_BINARY_IAM_CLIENT_SECRET;

}  // namespace support
