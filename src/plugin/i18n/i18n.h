// The plug-in's translate function: user texts are looked up under their English text.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace plugin::i18n {

// Template fields: placeholder name ("AccountName" for "{{.AccountName}}") to its value.
using Fields = std::map<std::string, std::string, std::less<>>;

std::string T(std::string_view id);
std::string T(std::string_view id, const Fields& fields);

}  // namespace plugin::i18n
