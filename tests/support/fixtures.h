// Expected files that tests in more than one binary compare against, and the edit they make.
#pragma once

#include <string>

namespace support {

// The host configuration file that a fresh home is given.
std::string FreshHostFile();

// `text` with the first `from` replaced by `to`; fails the test when `from` is missing.
std::string Replace(std::string text, const std::string& from, const std::string& to);

}  // namespace support
