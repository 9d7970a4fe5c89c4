#pragma once

#include <string>

namespace sdk::common::file_helpers {

// True when the file system reports an entry at `path`, file or folder; false on any error.
bool FileExists(const std::string& path);

}  // namespace sdk::common::file_helpers
