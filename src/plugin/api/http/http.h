// The HTTP client of the platform's services and the header set offered to their requests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http.h"
#include "sdk/common/rest/request.h"

namespace sdk::cirrane::configuration::core_config {
class Repository;
}  // namespace sdk::cirrane::configuration::core_config

namespace plugin::api::http {

using sdk::cirrane::configuration::core_config::Repository;

// The settings of the transport: the configured time limit (the timeout variable replacing it
// when it is an integer; 0 or less means none) and certificate checks unless SSL is disabled.
platform::http::Options makeTransportOptions(const Repository& config);
// The real transport with those settings, wrapped in the trace-logging transport.
std::unique_ptr<platform::http::Transport> makeTransport(const Repository& config);
// A new client over makeTransport; the caller owns it.
std::shared_ptr<platform::http::Transport> NewHTTPClient(const Repository& config);

// "User-Agent" and one "Accept-Language" value for each of acceptLangs.
sdk::common::rest::HeaderMap DefaultHeader(const Repository& config);

// "velmora-ng 0.1.3 / linux ": name, version and the system's name, ending in a blank.
std::string UserAgent();

// For the locale of the plug-in's choice and then en_US: the name and its language, each once,
// with "_" as "-": de_DE gives de-DE, de, en-US, en.
std::vector<std::string> acceptLangs(const Repository& config);

// Every "_" becomes "-".
std::string normalize(std::string_view text);

}  // namespace plugin::api::http
