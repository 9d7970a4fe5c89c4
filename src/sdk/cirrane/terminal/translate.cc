#include "sdk/cirrane/terminal/translate.h"

namespace sdk::cirrane::terminal {

// English until the SDK's catalogues are wired in.
std::string Translate(std::string_view id, const platform::text::Fields& fields) {
  return platform::text::Fill(id, fields);
}

}  // namespace sdk::cirrane::terminal
