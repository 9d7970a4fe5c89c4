/*
 * Answers a plug-in's questions about endpoints, tokens, targets and settings from the host's
 * configuration repository, and its Cloud Foundry questions from the CF configuration that the
 * same repository hands out. InitPluginContext opens the repository with a handler that ends the
 * process on a configuration error, and createPluginContext joins it with the plug-in's folder and
 * key-value store. Most getters pass straight through; a few choose a source, either with
 * envOrConfig, where the environment wins, or with compareVersion, which picks the file that holds
 * the API endpoint. The two refresh calls trade a stored refresh token for new credentials and
 * report failure as a result instead of stopping.
 */
#include "sdk/plugin/plugin_context.h"

#include <vector>

#include "platform/os/process.h"
#include "platform/text/number.h"
#include "platform/text/split.h"
#include "sdk/cirrane/authentication/authentication.h"
#include "sdk/cirrane/authentication/refresh.h"
#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin_config.h"

namespace sdk::plugin {
namespace {

namespace core_config = cirrane::configuration::core_config;
using cirrane::models::Account;
using cirrane::models::OrganizationFields;
using cirrane::models::Region;
using cirrane::models::ResourceGroup;
using cirrane::models::SpaceFields;

// Owns neither object it refers to, so both must outlive it; pluginContext sees to that for the
// repository through the order of its members.
class cfConfigWrapper : public CFContext {
 public:
  cfConfigWrapper(core_config::CFConfig& cf, const core_config::Repository& host)
      : cf_(cf), host_(host) {}

  std::string APIEndpoint() const override { return cf_.APIEndpoint(); }
  std::string APIVersion() const override { return cf_.APIVersion(); }
  OrganizationFields CurrentOrganization() const override { return cf_.CurrentOrganization(); }
  SpaceFields CurrentSpace() const override { return cf_.CurrentSpace(); }
  std::string DopplerEndpoint() const override { return cf_.DopplerEndpoint(); }
  bool HasAPIEndpoint() const override { return cf_.HasAPIEndpoint(); }
  bool HasTargetedOrganization() const override { return cf_.HasTargetedOrganization(); }
  bool HasTargetedSpace() const override { return cf_.HasTargetedSpace(); }
  bool IsLoggedIn() const override { return cf_.IsLoggedIn(); }
  // Each failure returns before the two setters run, so the stored pair stays as it was when the
  // endpoint is missing or the exchange is refused.
  platform::Result<std::string> RefreshUAAToken() override {
    if (!cf_.HasAPIEndpoint()) {
      return platform::MakeError("CloudFoundry API endpoint is not set");
    }
    // The exchange goes to the authentication endpoint, not to what UAAEndpoint() returns,
    // although the option bears that name. The client is built per call and so takes the HTTP
    // timeout in force now.
    const auto repository = cirrane::authentication::NewUAARepository(
        {.UAAEndpoint = cf_.AuthenticationEndpoint()},
        cirrane::authentication::TokenClient(host_.HTTPTimeout()));
    platform::Result<cirrane::authentication::Token> token =
        repository.RefreshToken(cf_.UAARefreshToken());
    if (!token) return token.error();
    cf_.SetUAAToken(token->String());
    // The refresh token is replaced together with the access token, so that the next refresh
    // starts from the pair received last.
    cf_.SetUAARefreshToken(token->RefreshToken);
    return token->String();
  }
  std::string UAAEndpoint() const override { return cf_.UAAEndpoint(); }
  std::string UAARefreshToken() const override { return cf_.UAARefreshToken(); }
  std::string UAAToken() const override { return cf_.UAAToken(); }
  std::string UserEmail() const override { return cf_.UserEmail(); }
  std::string UserGUID() const override { return cf_.UserGUID(); }
  std::string Username() const override { return cf_.Username(); }

 private:
  core_config::CFConfig& cf_;
  const core_config::Repository& host_;  // for the HTTP timeout, read when it is needed
};

class pluginContext : public PluginContext {
 public:
  // The store is built from plugin_path before the last initialiser moves that string away. This
  // holds because pluginConfig_ is declared before pluginPath_; swapping the two members would
  // open the store on a moved-from path.
  pluginContext(std::string plugin_path, std::unique_ptr<core_config::Repository> repository)
      : repository_(std::move(repository)),
        cfConfig_(repository_->CFConfig(), *repository_),
        pluginConfig_(NewPluginConfig(plugin_path)),
        pluginPath_(std::move(plugin_path)) {}

  // A version of "0.1.10" reads the host file, since 10 is above 1, while "0.1" or an empty
  // version counts as older than 0.1.1 and falls back to the CF file.
  std::string APIEndpoint() const override {
    if (compareVersion(repository_->SDKVersion(), "0.1.1") >= 0) return repository_->APIEndpoint();
    return repository_->CFConfig().APIEndpoint();
  }
  CFContext& CF() override { return cfConfig_; }
  std::string CLIName() const override { return cirrane::EnvCLIName.Get(); }
  std::string CloudName() const override { return repository_->CloudName(); }
  std::string CloudType() const override { return repository_->CloudType(); }
  std::string ColorEnabled() const override {
    return envOrConfig(cirrane::EnvColor, repository_->ColorEnabled());
  }
  std::string CommandNamespace() const override { return cirrane::EnvPluginNamespace.Get(); }
  std::string ConsoleEndpoint() const override { return repository_->ConsoleEndpoint(); }
  Account CurrentAccount() const override { return repository_->CurrentAccount(); }
  Region CurrentRegion() const override { return repository_->CurrentRegion(); }
  ResourceGroup CurrentResourceGroup() const override {
    return repository_->CurrentResourceGroup();
  }
  int HTTPTimeout() const override { return repository_->HTTPTimeout(); }
  // Asks this class's own APIEndpoint(), so the answer follows the same choice between the host
  // file and the CF file.
  bool HasAPIEndpoint() const override { return !APIEndpoint().empty(); }
  bool HasTargetedAccount() const override { return repository_->HasTargetedAccount(); }
  bool HasTargetedCF() const override { return repository_->HasTargetedCF(); }
  bool HasTargetedKavrin() const override { return repository_->HasTargetedKavrin(); }
  bool HasTargetedPublicCF() const override { return repository_->HasTargetedPublicCF(); }
  bool HasTargetedRegion() const override { return repository_->HasTargetedRegion(); }
  bool HasTargetedResourceGroup() const override { return repository_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() const override { return repository_->IAMEndpoint(); }
  std::string IAMRefreshToken() const override { return repository_->IAMRefreshToken(); }
  std::string IAMToken() const override { return repository_->IAMToken(); }
  std::string KTRAccountID() const override { return repository_->KTRAccountID(); }
  bool IsLoggedIn() const override { return repository_->IsLoggedIn(); }
  bool IsSSLDisabled() const override { return repository_->IsSSLDisabled(); }
  std::string Locale() const override { return repository_->Locale(); }
  ::sdk::plugin::PluginConfig& PluginConfig() override { return *pluginConfig_; }
  std::string PluginDirectory() const override { return pluginPath_; }
  platform::Result<std::string> RefreshIAMToken() override {
    static const cirrane::Env kIAMEndpoint{"IAM_ENDPOINT"};
    // The environment wins here, whereas IAMEndpoint() returns the configured value alone. With
    // both empty the call ends early, as the address would otherwise be just "/identity/token".
    const std::string endpoint = envOrConfig(kIAMEndpoint, repository_->IAMEndpoint());
    if (endpoint.empty()) return platform::MakeError("IAM endpoint is not set");
    return cirrane::authentication::RefreshIAMLogin(*repository_, endpoint + "/identity/token");
  }
  std::string Trace() const override {
    return envOrConfig(cirrane::EnvTrace, repository_->Trace());
  }
  std::string UserEmail() const override { return repository_->UserEmail(); }
  // The host stores the opposite sense, a flag that disables the check, hence the negation.
  bool VersionCheckEnabled() const override { return !repository_->CheckCLIVersionDisabled(); }

 private:
  // Must stay the first member: cfConfig_ is initialised from it, and because members are
  // destroyed in reverse order it also outlives that wrapper.
  std::unique_ptr<core_config::Repository> repository_;
  cfConfigWrapper cfConfig_;
  std::unique_ptr<::sdk::plugin::PluginConfig> pluginConfig_;
  std::string pluginPath_;
};

// A stop is the behaviour here: nothing else may be written after it, and the process ends at
// once (the failing file's lock is still held).
[[noreturn]] void StopWithConfigurationError(const platform::Error& error) {
  platform::os::Stop("configuration error: " + error.message);
}

// A missing part counts as 0, so versions of unequal length compare as if the shorter were padded:
// "1.2" equals "1.2.0".
std::int64_t VersionPart(const std::vector<std::string_view>& parts, std::size_t i) {
  if (i >= parts.size()) return 0;
  return platform::text::ParseNumber<std::int64_t>(parts[i]).value_or(0);
}

}  // namespace

int compareVersion(std::string_view left, std::string_view right) {
  const auto l = platform::text::Split(left, '.'), r = platform::text::Split(right, '.');
  // Runs to the length of the longer version, and the first differing part decides. "0.2" against
  // "0.1.1" ends at the second part with 1; "0.1" against "0.1.1" needs the third, 0 against 1,
  // and gives -1.
  for (std::size_t i = 0; i < std::max(l.size(), r.size()); ++i) {
    const std::int64_t a = VersionPart(l, i), b = VersionPart(r, i);
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

std::string envOrConfig(const cirrane::Env& env, std::string config_value) {
  std::string value = env.Get();
  // Emptiness is the only test, so a variable set to an empty string acts like an unset one and
  // cannot blank out a configured value.
  return value.empty() ? config_value : value;
}

// Takes ownership of the repository, which must not be null: the constructor dereferences it at
// once to reach the CF configuration.
std::unique_ptr<PluginContext> createPluginContext(
    std::string plugin_path, std::unique_ptr<core_config::Repository> repository) {
  return std::make_unique<pluginContext>(std::move(plugin_path), std::move(repository));
}

std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name) {
  // The handler never returns, which is why this function has no error result for its callers to
  // check.
  auto repository = core_config::NewCoreConfig(StopWithConfigurationError);
  return createPluginContext(cirrane::configuration::config_helpers::PluginDir(plugin_name),
                             std::move(repository));
}

}  // namespace sdk::plugin
