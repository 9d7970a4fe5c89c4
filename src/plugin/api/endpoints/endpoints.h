// Where the platform's services are: base URLs worked out from the environment and the host
// configuration at the moment they are asked for. Only the resource manager's is used.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sdk::cirrane::configuration::core_config {
class Repository;
}  // namespace sdk::cirrane::configuration::core_config

namespace plugin::api::endpoints {

using sdk::cirrane::configuration::core_config::Repository;

// The domains of the global rule, by cloud name.
inline constexpr std::string_view kPublicCloudName = "cirrane";
inline constexpr std::string_view kPublicCloudDomain = "cloud.nimbrel.com";
inline constexpr std::string_view kStagingCloudName = "staging";
inline constexpr std::string_view kStagingCloudDomain = "test.cloud.nimbrel.com";

// Each answer is "" when none can be formed.
class EndpointLocator {
 public:
  virtual ~EndpointLocator() = default;
  virtual std::string AccountManagementEndpoint() const = 0;
  virtual std::string CFAPIEndpoint() const = 0;
  virtual std::string CFAdminEndpoint() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual std::string RavelEndpoint() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMPAPEndpoint() const = 0;
  virtual std::string TarnEndpoint() const = 0;
  virtual std::string ResourceCatalogEndpoint() const = 0;
  virtual std::string ResourceControllerEndpoint() const = 0;
  // RESOURCE_MANAGER_ENDPOINT as it stands; else, on a dedicated cloud, the IAM endpoint with
  // "resource-manager" for its first label over https; else the global rule.
  virtual std::string ResourceManagerEndpoint() const = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string UsageV4Endpoint() const = 0;
  virtual std::string V2UsageEndpoint() const = 0;
};

class endpointLocator final : public EndpointLocator {
 public:
  explicit endpointLocator(const Repository& config) : config_(config) {}

  std::string AccountManagementEndpoint() const override;
  std::string CFAPIEndpoint() const override;
  std::string CFAdminEndpoint() const override;
  std::string ConsoleEndpoint() const override;
  std::string RavelEndpoint() const override;
  std::string IAMEndpoint() const override;
  std::string IAMPAPEndpoint() const override;
  std::string TarnEndpoint() const override;
  std::string ResourceCatalogEndpoint() const override;
  std::string ResourceControllerEndpoint() const override;
  std::string ResourceManagerEndpoint() const override;
  std::string UAAEndpoint() const override;
  std::string UsageV4Endpoint() const override;
  std::string V2UsageEndpoint() const override;

  // TarnEndpoint followed directly by `path`.
  std::string GetTarnAPIUrl(std::string_view path) const;

  // How one service's endpoint is found: its variable, which wins when not empty, and the rule
  // that applies otherwise.
  enum class Rule {
    kGlobal,           // by cloud name; else the subdomain rule
    kSubdomain,        // the API endpoint with `subdomain` for its first label
    kResourceManager,  // a dedicated cloud's IAM endpoint with `subdomain`; else kGlobal
    kConfigIAM,        // the configuration's IAM endpoint
    kConfigConsole,    // the configuration's console endpoint
    kCFAPI,            // the Cloud Foundry configuration's API endpoint
    kCFUAA,            // its UAA endpoint when Cloud Foundry is targeted
  };
  struct Service {
    std::string_view variable;  // "" for none
    Rule rule;
    std::string_view subdomain{};
  };

 private:
  std::string Locate(const Service& service) const;
  std::string endpointOfSubdomain(std::string_view subdomain) const;
  std::string globalEndpointOfSubdomain(std::string_view subdomain) const;

  const Repository& config_;
};

// Reads `config` on every call; the configuration must outlive the locator.
std::unique_ptr<endpointLocator> NewEndpointLocator(const Repository& config);

// `endpoint` with its first host label replaced by `subdomain`, over https; "" when the result
// is no URL. An endpoint without a dot keeps its host.
std::string replaceSubDomainAndForceSSL(std::string_view endpoint, std::string_view subdomain);

}  // namespace plugin::api::endpoints
