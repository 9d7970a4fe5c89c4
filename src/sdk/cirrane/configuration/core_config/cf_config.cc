/*
 * Lays out the Cloud Foundry record as JSON and implements the operations of cfConfig that involve
 * several fields. ConfigFile hands the record to its persistor; Marshal and Unmarshal translate
 * between text and fields. The queries and clearing methods go through the inherited read and
 * write, which load the file on first use and hold the lock.
 */
#include "sdk/cirrane/configuration/core_config/cf_config.h"

namespace platform::json {

template <>
struct RecordTraits<sdk::cirrane::configuration::core_config::CFConfigData> {
  using R = sdk::cirrane::configuration::core_config::CFConfigData;
  // A member missing from this table is neither encoded nor decoded; raw is left out because it
  // holds the whole object and is no key itself.
  static constexpr auto kFields = std::tuple{
      Field("ConfigVersion", &R::ConfigVersion).Always(),
      Field("Target", &R::Target).Always(),
      Field("APIVersion", &R::APIVersion).Always(),
      Field("AuthorizationEndpoint", &R::AuthorizationEndpoint).Always(),
      Field("LoggregatorEndpoint", &R::LoggregatorEndpoint).Always(),
      Field("DopplerEndpoint", &R::DopplerEndpoint).Always(),
      Field("UaaEndpoint", &R::UaaEndpoint).Always(),
      Field("RoutingAPIEndpoint", &R::RoutingAPIEndpoint).Always(),
      Field("AccessToken", &R::AccessToken).Always(),
      Field("RefreshToken", &R::RefreshToken).Always(),
      Field("UAAOAuthClient", &R::UAAOAuthClient).Always(),
      Field("UAAOAuthClientSecret", &R::UAAOAuthClientSecret).Always(),
      Field("SSHOAuthClient", &R::SSHOAuthClient).Always(),
      Field("OrganizationFields", &R::OrganizationFields).Always(),
      Field("SpaceFields", &R::SpaceFields).Always(),
      Field("SSLDisabled", &R::SSLDisabled).Always(),
      Field("AsyncTimeout", &R::AsyncTimeout).Always(),
      Field("Trace", &R::Trace).Always(),
      Field("ColorEnabled", &R::ColorEnabled).Always(),
      Field("Locale", &R::Locale).Always(),
      Field("PluginRepos", &R::PluginRepos).Always(),
      Field("MinCLIVersion", &R::MinCLIVersion).Always(),
      Field("MinRecommendedCLIVersion", &R::MinRecommendedCLIVersion).Always(),
  };
};

}  // namespace platform::json

namespace sdk::cirrane::configuration::core_config {

CFConfigData NewCFConfigData(bool file_exists) {
  CFConfigData data;
  data.UAAOAuthClient = "cf";
  if (!file_exists) {
    data.PluginRepos = std::vector<models::PluginRepo>{{kCFCommunityRepoName, kCFCommunityRepoURL}};
  }
  return data;
}

platform::Result<std::string> CFConfigData::Marshal() {
  // Set before encoding, so the text and the raw map rebuilt from it both carry 3.
  ConfigVersion = kCFConfigVersion;
  return MarshalRecord(*this);
}

platform::Result<void> CFConfigData::Unmarshal(std::string_view bytes) {
  platform::Result<RawMap> object = UnmarshalRecord(bytes, *this);
  if (!object) return object.error();
  // A fresh record starts at 0, so a file that holds only null also lands here; the reset clears
  // raw too.
  if (ConfigVersion != kCFConfigVersion) {
    *this = CFConfigData{};
    return {};
  }
  raw = std::move(*object);
  return {};
}

std::span<const TokenField<CFConfigData>> CFConfigData::TokenFields() {
  // Static, so the returned span stays valid; the keys must match the field table, since tokens
  // enter the raw map under them.
  static constexpr TokenField<CFConfigData> kTokens[] = {
      {&CFConfigData::AccessToken, "AccessToken"},
      {&CFConfigData::RefreshToken, "RefreshToken"},
  };
  return kTokens;
}

bool cfConfig::HasAPIEndpoint() const {
  // Both fields are tested under one lock, so they belong to the same state.
  return read([](const CFConfigData& d) { return !d.APIVersion.empty() && !d.Target.empty(); });
}

bool cfConfig::HasTargetedOrganization() const {
  const models::OrganizationFields org = CurrentOrganization();
  return !org.GUID.empty() && !org.Name.empty();
}

bool cfConfig::HasTargetedSpace() const {
  const models::SpaceFields space = CurrentSpace();
  return !space.GUID.empty() && !space.Name.empty();
}

// One write covers all seven fields, giving one save; tokens, organization and space stay.
void cfConfig::UnsetAPI() {
  write([](CFConfigData& d) {
    for (std::string* field : {&d.APIVersion, &d.Target, &d.AuthorizationEndpoint, &d.UaaEndpoint,
                               &d.RoutingAPIEndpoint, &d.LoggregatorEndpoint, &d.DopplerEndpoint}) {
      field->clear();
    }
  });
}

// Going through write also hands the emptied tokens to the process's other objects over the same
// file; the endpoints stay.
void cfConfig::ClearSession() {
  write([](CFConfigData& d) {
    d.AccessToken.clear();
    d.RefreshToken.clear();
    d.OrganizationFields = {};
    d.SpaceFields = {};
  });
}

}  // namespace sdk::cirrane::configuration::core_config
