// The API's two generations. No record holds one.
#pragma once

#include <string>
#include <string_view>

#include "models/validation.h"

namespace models {

inline constexpr std::string_view kGenerationValues[] = {"zu", "zo"};

struct Generation {
  std::string Value;
};

// A value outside the list is one failure, without a path of its own.
ValidationResult Validate(const Generation& generation, const Formats& formats = DefaultFormats());

}  // namespace models
