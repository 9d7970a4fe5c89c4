// Answers that unpack to far more than they send: a gzip member of blanks, deflated as tightly as
// deflate allows, so that a test shows what a client does with a body it never asked
// to have unpacked.
#pragma once

#include <cstddef>
#include <string>

namespace support {

// A gzip member that unpacks to 1 + 258 * `runs` blanks, in about runs / 4 bytes.
std::string GzipOfBlanks(std::size_t runs);

}  // namespace support
