// A plug-in context whose answers are plain fields, for tests that run handlers, the dispatch or
// the API transport in-process. Refreshes are scripted: each call takes the next answer.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/result.h"
#include "sdk/plugin/plugin_context.h"

namespace support {

// Plays a Cloud Foundry side that is never set up: the endpoints, tokens and models come back
// empty and the targeting questions say no. It holds no state, so a test can't script it; code
// that needs a targeted CF has to take its "not set" path here.
class FakeCFContext : public sdk::plugin::CFContext {
 public:
  std::string APIEndpoint() const override { return ""; }
  std::string APIVersion() const override { return ""; }
  // An empty model goes with the false of HasTargetedOrganization, so a caller that skips that
  // question sees blank fields, not an error.
  sdk::cirrane::models::OrganizationFields CurrentOrganization() const override { return {}; }
  sdk::cirrane::models::SpaceFields CurrentSpace() const override { return {}; }
  std::string DopplerEndpoint() const override { return ""; }
  bool HasAPIEndpoint() const override { return false; }
  bool HasTargetedOrganization() const override { return false; }
  bool HasTargetedSpace() const override { return false; }
  bool IsLoggedIn() const override { return false; }
  platform::Result<std::string> RefreshUAAToken() override {
    // The one call here that can fail does so each time, with no counter and no script, unlike
    // RefreshIAMToken of the context below.
    return platform::MakeError("CloudFoundry API endpoint is not set");
  }
  std::string UAAEndpoint() const override { return ""; }
  std::string UAARefreshToken() const override { return ""; }
  std::string UAAToken() const override { return ""; }
  std::string UserEmail() const override { return ""; }
  std::string UserGUID() const override { return ""; }
  std::string Username() const override { return ""; }
};

// Getters read the public fields at the moment of the call, so a test can change a field between
// two steps and the code under test sees it on its next question. The fields have no lock. The
// Has... answers are mostly derived from the fields, so clearing a GUID or a name also untargets
// it.
class FakeContext : public sdk::plugin::PluginContext {
 public:
  FakeContext();
  ~FakeContext() override;

  // A logged-in user on the public cloud with a targeted region, account and resource group.
  static std::unique_ptr<FakeContext> LoggedIn();

  std::string api_endpoint, cli_name, cloud_name, cloud_type, color_enabled, command_namespace;
  std::string console_endpoint, iam_endpoint, iam_refresh_token, iam_token, ktr_account_id;
  std::string locale, plugin_directory, trace, user_email;
  // Set the GUID to make the account count as targeted; the region counts by its Name, and the
  // resource group needs both.
  sdk::cirrane::models::Account account;
  sdk::cirrane::models::Region region;
  sdk::cirrane::models::ResourceGroup resource_group;
  int http_timeout = 0;
  // Independent of the tokens: filling iam_token does not log the user in, and clearing it does
  // not log them out. version_check alone starts as true.
  bool logged_in = false, ssl_disabled = false, version_check = true;
  // The answers of RefreshIAMToken in turn; a success also becomes iam_token. With none left, a
  // refresh fails with "IAM endpoint is not set".
  std::deque<platform::Result<std::string>> refreshes;
  int refresh_calls = 0;

  std::string APIEndpoint() const override { return api_endpoint; }
  // Hands out a reference to a member, so it is valid only as long as this context lives.
  sdk::plugin::CFContext& CF() override { return cf_; }
  std::string CLIName() const override { return cli_name; }
  std::string CloudName() const override { return cloud_name; }
  std::string CloudType() const override { return cloud_type; }
  std::string ColorEnabled() const override { return color_enabled; }
  std::string CommandNamespace() const override { return command_namespace; }
  std::string ConsoleEndpoint() const override { return console_endpoint; }
  sdk::cirrane::models::Account CurrentAccount() const override { return account; }
  sdk::cirrane::models::Region CurrentRegion() const override { return region; }
  sdk::cirrane::models::ResourceGroup CurrentResourceGroup() const override {
    return resource_group;
  }
  int HTTPTimeout() const override { return http_timeout; }
  bool HasAPIEndpoint() const override { return !api_endpoint.empty(); }
  bool HasTargetedAccount() const override { return !account.GUID.empty(); }
  // Fixed at false to agree with cf_, which reports nothing targeted either.
  bool HasTargetedCF() const override { return false; }
  bool HasTargetedKavrin() const override { return false; }
  bool HasTargetedPublicCF() const override { return false; }
  bool HasTargetedRegion() const override { return !region.Name.empty(); }
  bool HasTargetedResourceGroup() const override {
    // A half-filled group counts as none: a GUID with an empty Name gives false.
    return !resource_group.GUID.empty() && !resource_group.Name.empty();
  }
  std::string IAMEndpoint() const override { return iam_endpoint; }
  std::string IAMRefreshToken() const override { return iam_refresh_token; }
  std::string IAMToken() const override { return iam_token; }
  std::string KTRAccountID() const override { return ktr_account_id; }
  bool IsLoggedIn() const override { return logged_in; }
  bool IsSSLDisabled() const override { return ssl_disabled; }
  std::string Locale() const override { return locale; }
  sdk::plugin::PluginConfig& PluginConfig() override;
  std::string PluginDirectory() const override { return plugin_directory; }
  platform::Result<std::string> RefreshIAMToken() override;
  std::string Trace() const override { return trace; }
  std::string UserEmail() const override { return user_email; }
  bool VersionCheckEnabled() const override { return version_check; }

 private:
  FakeCFContext cf_;
  // The type is written with its namespace because the method PluginConfig hides the plain name
  // inside this class.
  std::unique_ptr<sdk::plugin::PluginConfig> plugin_config_;
};

}  // namespace support
