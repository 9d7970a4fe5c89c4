// Finds the literal first argument of each call of a function of a given name in C++ sources, as
// the catalogue tests find the ids that the code passes to `T`; and every string literal of a
// source, for the ids a table holds.
//
// A literal is one or more adjacent string literals, which may run over several lines; escapes
// are read as the compiler reads them, raw literals as written. Comments and texts inside other
// literals hold no calls, and a call whose first argument is no literal alone (a variable,
// "a" + b) gives nothing, though calls inside that argument still count.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct Literal {
  std::string text;
  std::string file;  // as the scan was told it
  std::size_t line = 0;

  std::string Where() const { return file + ":" + std::to_string(line); }
};

// The calls of `name` in `source`, in their order, each said to be in `file`.
std::vector<Literal> ScanLiteralCalls(const std::string& source, const std::string& file,
                                      std::string_view name);

// Every string literal of `source`, in its order.
std::vector<Literal> ScanStringLiterals(const std::string& source, const std::string& file);

// The calls of `name` in every .cc and .h file below `root`, each file named by its path
// relative to `root` ("sdk/i18n/i18n.cc").
std::vector<Literal> ScanLiteralCallsBelow(const std::filesystem::path& root,
                                           std::string_view name);

}  // namespace support
