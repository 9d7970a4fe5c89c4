/*
 * Answers whether a path exists by passing it to the platform's file layer.
 */
#include "sdk/common/file_helpers/file_helpers.h"

#include "platform/os/file.h"

namespace sdk::common::file_helpers {

bool FileExists(const std::string& path) { return platform::os::Exists(path); }

}  // namespace sdk::common::file_helpers
