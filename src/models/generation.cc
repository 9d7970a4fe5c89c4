/*
 * Accepts a generation that equals a listed value exactly; anything else, the empty text included,
 * gives a composite of one failure.
 */
#include "models/generation.h"

#include <algorithm>

namespace models {

ValidationResult Validate(const Generation& generation, const Formats&) {
  if (std::find(std::begin(kGenerationValues), std::end(kGenerationValues), generation.Value) !=
      std::end(kGenerationValues)) {
    return std::nullopt;
  }
  return detail::Composite({NotOneOf("", generation.Value, kGenerationValues)});
}

}  // namespace models
