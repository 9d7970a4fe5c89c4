/*
 * Assembles what a REST client needs from the configuration: a transport and the default headers.
 * The time limit and the certificate setting are read once, when the transport is made, so a later
 * change to the configuration needs a new client. The language header comes from the configured
 * locale and the operating system's, worked out anew on each call.
 */
#include "plugin/api/http/http.h"

#include <algorithm>

#include "plugin/i18n/detection/detection.h"
#include "plugin/i18n/i18n.h"
#include "plugin/version.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/http/timeout.h"
#include "sdk/cirrane/http/trace_logging_transport.h"

namespace plugin::api::http {
namespace {

#if defined(_WIN32)
constexpr std::string_view kSystemName = "windows";
#elif defined(__APPLE__)
constexpr std::string_view kSystemName = "darwin";
#elif defined(__FreeBSD__)
constexpr std::string_view kSystemName = "freebsd";
#else
constexpr std::string_view kSystemName = "linux";
#endif

}  // namespace

platform::http::Options makeTransportOptions(const Repository& config) {
  return {.timeout = sdk::cirrane::http::HTTPTimeout(config.HTTPTimeout()),
          .insecure = config.IsSSLDisabled()};
}

std::unique_ptr<platform::http::Transport> makeTransport(const Repository& config) {
  // The wrapper takes over the real transport, so the caller has a single object to own.
  return sdk::cirrane::http::NewTraceLoggingTransport(
      platform::http::NewTransport(makeTransportOptions(config)));
}

std::shared_ptr<platform::http::Transport> NewHTTPClient(const Repository& config) {
  return makeTransport(config);
}

sdk::common::rest::HeaderMap DefaultHeader(const Repository& config) {
  sdk::common::rest::HeaderMap header;
  header["User-Agent"] = {UserAgent()};
  header["Accept-Language"] = acceptLangs(config);
  return header;
}

std::string UserAgent() {
  return std::string(kPluginName) + " " + std::string(kAppVersion) + " / " +
         std::string(kSystemName) + " ";
}

std::vector<std::string> acceptLangs(const Repository& config) {
  const std::string locale =
      i18n::DetermineLocale(config.Locale(), i18n::detection::OSLocaleDetector());
  // Kept in the order first met; a key is the unconverted text, so "en" from en_US and from
  // another English locale count once.
  std::vector<std::string> keys;
  // The user's locale goes first and en_US follows as the fallback. If the locale is en_US itself,
  // the second round finds both keys present and the result is just en-US, en.
  for (const std::string& name : {locale, std::string("en_US")}) {
    // `key` is a copy on purpose: it is moved into the list, which a const reference would not
    // allow.
    for (std::string key : {name, i18n::LangOfLocale(name)}) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  std::vector<std::string> values;
  for (const std::string& key : keys) values.push_back(normalize(key));
  return values;
}

// Locale names are written with "_", while language tags in HTTP headers use "-".
std::string normalize(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

}  // namespace plugin::api::http
