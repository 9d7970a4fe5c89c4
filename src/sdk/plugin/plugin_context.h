// The plug-in's view of the host: endpoints, tokens, targets and settings, read anew on every call
// from the environment and the host's configuration files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "sdk/cirrane/env.h"
#include "sdk/cirrane/models/models.h"

namespace sdk::cirrane::configuration::core_config {
class Repository;
class CFConfig;
}  // namespace sdk::cirrane::configuration::core_config

namespace sdk::plugin {

class PluginConfig;

// The Cloud Foundry view of the context.
class CFContext {
 public:
  virtual ~CFContext() = default;
  virtual std::string APIEndpoint() const = 0;
  virtual std::string APIVersion() const = 0;
  virtual cirrane::models::OrganizationFields CurrentOrganization() const = 0;
  virtual cirrane::models::SpaceFields CurrentSpace() const = 0;
  virtual std::string DopplerEndpoint() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedOrganization() const = 0;
  virtual bool HasTargetedSpace() const = 0;
  virtual bool IsLoggedIn() const = 0;
  // Stores the new UAA token pair in the Cloud Foundry file and returns the new token.
  virtual platform::Result<std::string> RefreshUAAToken() = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string UAARefreshToken() const = 0;
  virtual std::string UAAToken() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual std::string UserGUID() const = 0;
  virtual std::string Username() const = 0;
};

class PluginContext {
 public:
  virtual ~PluginContext() = default;
  // The host file's endpoint when it was written by SDK 0.1.1 or later, else the CF file's.
  virtual std::string APIEndpoint() const = 0;
  virtual CFContext& CF() = 0;
  virtual std::string CLIName() const = 0;
  virtual std::string CloudName() const = 0;
  virtual std::string CloudType() const = 0;
  virtual std::string ColorEnabled() const = 0;
  virtual std::string CommandNamespace() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual cirrane::models::Account CurrentAccount() const = 0;
  virtual cirrane::models::Region CurrentRegion() const = 0;
  virtual cirrane::models::ResourceGroup CurrentResourceGroup() const = 0;
  // Seconds, from the host file only; the environment override belongs to the HTTP clients.
  virtual int HTTPTimeout() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedAccount() const = 0;
  virtual bool HasTargetedCF() const = 0;
  virtual bool HasTargetedKavrin() const = 0;
  virtual bool HasTargetedPublicCF() const = 0;
  virtual bool HasTargetedRegion() const = 0;
  virtual bool HasTargetedResourceGroup() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMRefreshToken() const = 0;
  // The whole authorisation value: token type, a blank and the token.
  virtual std::string IAMToken() const = 0;
  virtual std::string KTRAccountID() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Locale() const = 0;
  virtual ::sdk::plugin::PluginConfig& PluginConfig() = 0;
  virtual std::string PluginDirectory() const = 0;
  // Stores the new IAM token pair in the host file and returns the new token.
  virtual platform::Result<std::string> RefreshIAMToken() = 0;
  virtual std::string Trace() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual bool VersionCheckEnabled() const = 0;
};

// The context for a command run. A configuration file that cannot be loaded or saved stops the
// process at once: "configuration error: " and the cause on standard error, exit code 2.
std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name);

// The context over `repository`, with the plug-in's own store in `plugin_path`/config.json
// (nothing is read yet).
std::unique_ptr<PluginContext> createPluginContext(
    std::string plugin_path,
    std::unique_ptr<cirrane::configuration::core_config::Repository> repository);

// -1, 0 or 1; each "."-separated part is read as a decimal integer, anything else counting as 0.
int compareVersion(std::string_view left, std::string_view right);

// The first non-empty value of `env`, else `config_value`.
std::string envOrConfig(const cirrane::Env& env, std::string config_value);

}  // namespace sdk::plugin
