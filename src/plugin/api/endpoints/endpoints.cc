/*
 * Works out service base URLs from a table of constant rows and one resolver, Locate. Each public
 * getter passes its row to Locate, which takes the row's environment variable if that has a value
 * and otherwise follows the row's rule. The subdomain rules end in replaceSubDomainAndForceSSL,
 * which swaps the first host label and then forces https, while values from the environment or
 * straight from the configuration are returned as they stand. Nothing is cached, so a change in
 * either source shows in the next call.
 */
#include "plugin/api/endpoints/endpoints.h"

#include <optional>

#include "platform/os/environment.h"
#include "platform/regex/regex.h"
#include "sdk/cirrane/configuration/core_config/repository.h"

namespace plugin::api::endpoints {
namespace {

using Rule = endpointLocator::Rule;
using Service = endpointLocator::Service;

// One row per service: the variable that names its endpoint and the rule that applies otherwise.
constexpr Service kAccountManagement{"ACCOUNT_MANAGEMENT_ENDPOINT", Rule::kGlobal,
                                     "accountmanagement"};
// The empty variable name means that the environment cannot override this row; Locate goes
// straight to the rule.
constexpr Service kCFAPI{"", Rule::kCFAPI};
constexpr Service kCFAdmin{"CF_ADMIN_ENDPOINT", Rule::kGlobal, "cf-admin"};
constexpr Service kConsole{"CONSOLE_API_ENDPOINT", Rule::kConfigConsole};
constexpr Service kRavel{"RAVEL_API_ENDPOINT", Rule::kGlobal, "ravel-api"};
constexpr Service kIAM{"IAM_ENDPOINT", Rule::kConfigIAM};
// Shares its rule with kIAM and differs only in the variable, so both give the same endpoint while
// neither variable is set.
constexpr Service kIAMPAP{"IAM_PAP_ENDPOINT", Rule::kConfigIAM};
constexpr Service kTarn{"TARN_ENDPOINT", Rule::kSubdomain, "tarn"};
constexpr Service kResourceCatalog{"RESOURCE_CATALOG_ENDPOINT", Rule::kGlobal, "resource-catalog"};
constexpr Service kResourceController{"RESOURCE_CONTROLLER_ENDPOINT", Rule::kGlobal,
                                      "resource-controller"};
constexpr Service kResourceManager{"RESOURCE_MANAGER_ENDPOINT", Rule::kResourceManager,
                                   "resource-manager"};
constexpr Service kUAA{"", Rule::kCFUAA};
constexpr Service kUsageV4{"", Rule::kSubdomain, "metering-reporting"};
constexpr Service kV2Usage{"", Rule::kSubdomain, "rated-usage"};

std::string Getenv(std::string_view name) {
  // Rows without a variable land here; the empty answer makes Locate fall through to the rule.
  if (name.empty()) return "";
  return platform::os::GetEnvOrEmpty(std::string(name));
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the scheme that `url` starts with (letters, then letters, digits, "+", "-" or
// "."), 0 for none; std::string_view::npos when a ":" stands first.
std::size_t SchemeLength(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    if (IsAlpha(c)) continue;
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
      // A scheme must begin with a letter, so a text such as "1x/p" counts as having none.
      if (i == 0) return 0;
      continue;
    }
    if (c == ':') return i == 0 ? std::string_view::npos : i;
    return 0;
  }
  return 0;
}

// `url` read as a URL and written back over https; none when it does not read as one (a control
// byte, a malformed escape, a ":" first, or one in the first segment of a bare path).
std::optional<std::string> ForceSSL(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Where char is signed, a byte of 0x80 or more would be negative and pass for a control byte;
    // the cast keeps such bytes acceptable.
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7f) return std::nullopt;
    // The bounds test comes first so that both digits exist before they are read: "%4" has size 2
    // and fails at i = 0, while "%41" has size 3 and goes on to the digit tests.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
      return std::nullopt;
    }
  }
  const std::size_t scheme = SchemeLength(url);
  if (scheme == std::string_view::npos) return std::nullopt;
  if (scheme > 0) return "https" + std::string(url.substr(scheme));
  // A bare path: it names no host, so the whole text goes after the scheme.
  const std::string_view first_segment = url.substr(0, url.find('/'));
  // Only the part before the first "/" matters: "1x:80/p" gives none, while "1x/p:80" gets the
  // scheme put in front.
  if (first_segment.find(':') != std::string_view::npos) return std::nullopt;
  return "https://" + std::string(url);
}

}  // namespace

std::string replaceSubDomainAndForceSSL(std::string_view endpoint, std::string_view subdomain) {
  // Group 2 runs from the first dot after the first label to the end, so a port and a path
  // stay; without a dot nothing matches.
  static const platform::regex::Regex kSubdomainPattern(R"((^https?://)?[^\.]+(\..+)+)");
  std::string replaced(endpoint);
  kSubdomainPattern.ReplaceAll(replaced, "\\1" + std::string(subdomain) + "\\2");
  return ForceSSL(replaced).value_or("");
}

std::string endpointLocator::endpointOfSubdomain(std::string_view subdomain) const {
  const std::string api = config_.APIEndpoint();
  if (api.empty()) return "";
  return replaceSubDomainAndForceSSL(api, subdomain);
}

std::string endpointLocator::globalEndpointOfSubdomain(std::string_view subdomain) const {
  const std::string cloud = config_.CloudName();
  const auto on = [&](std::string_view domain) {
    return "https://" + std::string(subdomain) + "." + std::string(domain);
  };
  // The two known cloud names have fixed domains, so the configured API endpoint is not consulted
  // for them; any other name, the empty one included, depends on it.
  if (cloud == kPublicCloudName) return on(kPublicCloudDomain);
  if (cloud == kStagingCloudName) return on(kStagingCloudDomain);
  return endpointOfSubdomain(subdomain);
}

std::string endpointLocator::Locate(const Service& service) const {
  // The variable's text is returned unchecked and unchanged: no https is forced and no label is
  // replaced.
  if (std::string value = Getenv(service.variable); !value.empty()) return value;
  switch (service.rule) {
    case Rule::kGlobal:
      return globalEndpointOfSubdomain(service.subdomain);
    case Rule::kSubdomain:
      return endpointOfSubdomain(service.subdomain);
    case Rule::kResourceManager:
      // Both conditions are needed: a dedicated cloud without an IAM endpoint has no host to
      // derive from and takes the global rule below.
      if (const std::string iam = config_.IAMEndpoint();
          config_.CloudType() == "dedicated" && !iam.empty()) {
        return replaceSubDomainAndForceSSL(iam, service.subdomain);
      }
      return globalEndpointOfSubdomain(service.subdomain);
    case Rule::kConfigIAM:
      return config_.IAMEndpoint();
    case Rule::kConfigConsole:
      return config_.ConsoleEndpoint();
    case Rule::kCFAPI:
      return config_.CFConfig().APIEndpoint();
    case Rule::kCFUAA:
      // The target is tested first, so the UAA endpoint is read only when Cloud Foundry is
      // targeted.
      return config_.HasTargetedCF() ? config_.CFConfig().UAAEndpoint() : "";
  }
  // Each rule returns from the switch, so this is reached only by a value that is none of the
  // enumerators.
  return "";
}

std::string endpointLocator::AccountManagementEndpoint() const {
  return Locate(kAccountManagement);
}
std::string endpointLocator::CFAPIEndpoint() const { return Locate(kCFAPI); }
std::string endpointLocator::CFAdminEndpoint() const { return Locate(kCFAdmin); }
std::string endpointLocator::ConsoleEndpoint() const { return Locate(kConsole); }
std::string endpointLocator::RavelEndpoint() const { return Locate(kRavel); }
std::string endpointLocator::IAMEndpoint() const { return Locate(kIAM); }
std::string endpointLocator::IAMPAPEndpoint() const { return Locate(kIAMPAP); }
std::string endpointLocator::TarnEndpoint() const { return Locate(kTarn); }
std::string endpointLocator::ResourceCatalogEndpoint() const { return Locate(kResourceCatalog); }
std::string endpointLocator::ResourceControllerEndpoint() const {
  return Locate(kResourceController);
}
std::string endpointLocator::ResourceManagerEndpoint() const { return Locate(kResourceManager); }
std::string endpointLocator::UAAEndpoint() const { return Locate(kUAA); }
std::string endpointLocator::UsageV4Endpoint() const { return Locate(kUsageV4); }
std::string endpointLocator::V2UsageEndpoint() const { return Locate(kV2Usage); }

// No separator is added, so `path` has to bring its own "/". When no endpoint can be formed, the
// result is `path` alone.
std::string endpointLocator::GetTarnAPIUrl(std::string_view path) const {
  return TarnEndpoint() + std::string(path);
}

std::unique_ptr<endpointLocator> NewEndpointLocator(const Repository& config) {
  return std::make_unique<endpointLocator>(config);
}

}  // namespace plugin::api::endpoints
