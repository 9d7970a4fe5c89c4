// The SDK's translate function as the terminal and the trace log reach it.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/template.h"

namespace sdk::cirrane::terminal {

// The SDK text `id` in the current locale, its "{{.Name}}" placeholders filled from `fields`.
std::string Translate(std::string_view id, const platform::text::Fields& fields = {});

}  // namespace sdk::cirrane::terminal
