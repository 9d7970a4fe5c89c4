// The Cloud Foundry configuration file (".cf/config.json" in the configuration folder).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/cirrane/configuration/core_config/config_file.h"
#include "sdk/cirrane/configuration/core_config/token_info.h"
#include "sdk/cirrane/models/models.h"

namespace sdk::cirrane::configuration::core_config {

// Unmarshal accepts this version and no other, so raising it makes files written with 3 load as
// empty records.
inline constexpr int kCFConfigVersion = 3;
inline constexpr const char* kCFCommunityRepoName = "CF-Community";
inline constexpr const char* kCFCommunityRepoURL = "https://plugins.cloudfoundry.org";

// The file in two views: typed members for the known keys, and raw for the whole top-level object.
// Ordinary writes encode the members and rebuild raw from them; token writes save raw itself.
struct CFConfigData : DataInterface {
  // A word-sized integer: any other number, however large, is another format version.
  std::int64_t ConfigVersion = 0;
  std::string Target, APIVersion, AuthorizationEndpoint, LoggregatorEndpoint, DopplerEndpoint,
      UaaEndpoint, RoutingAPIEndpoint, AccessToken, RefreshToken;
  std::string UAAOAuthClient, UAAOAuthClientSecret, SSHOAuthClient;
  models::OrganizationFields OrganizationFields;
  models::SpaceFields SpaceFields;
  bool SSLDisabled = false;
  std::uint32_t AsyncTimeout = 0;
  std::string Trace, ColorEnabled, Locale;
  std::optional<std::vector<models::PluginRepo>> PluginRepos;
  std::string MinCLIVersion, MinRecommendedCLIVersion;

  // Keys unknown to the record live here alone, and last until an ordinary write, whose Marshal
  // replaces the map with one built from the typed members.
  RawMap raw;

  // Sets "ConfigVersion" to 3, then gives the ordinary written form.
  platform::Result<std::string> Marshal() override;
  // A decoded "ConfigVersion" other than 3 empties the record without error, so the file is left
  // as it is until the next write.
  platform::Result<void> Unmarshal(std::string_view bytes) override;
  // Required by ConfigFile::write, which calls it on the record before saving; the version is set
  // in Marshal instead.
  void Stamp() {}
  // ConfigFile goes through these pairs to exchange tokens with other objects of the process over
  // the same path.
  static std::span<const TokenField<CFConfigData>> TokenFields();
};

// A fresh record: the "cf" client, and the community repository only when no file exists yet.
CFConfigData NewCFConfigData(bool file_exists);

// Serves the record through ConfigFile: getters return copies, and setters save before returning.
// Locks are held per call, so two calls in a row can see different states. A failed save goes to
// the error handler while the changed value stays in memory.
class cfConfig : public ConfigFile<CFConfigData> {
 public:
  using ConfigFile::ConfigFile;

  // The API endpoint is stored under the file's key "Target".
  std::string APIEndpoint() const { return Get(&CFConfigData::Target); }
  std::string APIVersion() const { return Get(&CFConfigData::APIVersion); }
  std::string AuthenticationEndpoint() const { return Get(&CFConfigData::AuthorizationEndpoint); }
  std::string DopplerEndpoint() const { return Get(&CFConfigData::DopplerEndpoint); }
  std::string LoggregatorEndpoint() const { return Get(&CFConfigData::LoggregatorEndpoint); }
  std::string RoutingAPIEndpoint() const { return Get(&CFConfigData::RoutingAPIEndpoint); }
  std::string SSHOAuthClient() const { return Get(&CFConfigData::SSHOAuthClient); }
  std::string UAAEndpoint() const { return Get(&CFConfigData::UaaEndpoint); }
  std::string MinCFCLIVersion() const { return Get(&CFConfigData::MinCLIVersion); }
  std::string MinRecommendedCFCLIVersion() const {
    return Get(&CFConfigData::MinRecommendedCLIVersion);
  }
  std::string UAAToken() const { return Get(&CFConfigData::AccessToken); }
  std::string UAARefreshToken() const { return Get(&CFConfigData::RefreshToken); }
  bool HasAPIEndpoint() const;
  // Tests presence alone: an expired or malformed token still counts as logged in.
  bool IsLoggedIn() const { return !UAAToken().empty(); }
  // The claims are decoded from the stored access token at each call, so they follow a token taken
  // up from another object.
  std::string UserEmail() const { return NewUAATokenInfo(UAAToken()).Email; }
  std::string UserGUID() const { return NewUAATokenInfo(UAAToken()).UserGUID; }
  std::string Username() const { return NewUAATokenInfo(UAAToken()).Username; }
  models::OrganizationFields CurrentOrganization() const {
    return Get(&CFConfigData::OrganizationFields);
  }
  models::SpaceFields CurrentSpace() const { return Get(&CFConfigData::SpaceFields); }
  bool HasTargetedOrganization() const;
  bool HasTargetedSpace() const;

  void SetAPIEndpoint(std::string v) { Set(&CFConfigData::Target, std::move(v)); }
  void SetAPIVersion(std::string v) { Set(&CFConfigData::APIVersion, std::move(v)); }
  void SetAuthenticationEndpoint(std::string v) {
    Set(&CFConfigData::AuthorizationEndpoint, std::move(v));
  }
  void SetDopplerEndpoint(std::string v) { Set(&CFConfigData::DopplerEndpoint, std::move(v)); }
  void SetLoggregatorEndpoint(std::string v) {
    Set(&CFConfigData::LoggregatorEndpoint, std::move(v));
  }
  void SetRoutingAPIEndpoint(std::string v) {
    Set(&CFConfigData::RoutingAPIEndpoint, std::move(v));
  }
  void SetSSHOAuthClient(std::string v) { Set(&CFConfigData::SSHOAuthClient, std::move(v)); }
  void SetUAAEndpoint(std::string v) { Set(&CFConfigData::UaaEndpoint, std::move(v)); }
  void SetMinCFCLIVersion(std::string v) { Set(&CFConfigData::MinCLIVersion, std::move(v)); }
  void SetMinRecommendedCFCLIVersion(std::string v) {
    Set(&CFConfigData::MinRecommendedCLIVersion, std::move(v));
  }
  // Replaces the whole organization in one write, so HasTargetedOrganization cannot see the GUID
  // of one with the name of another.
  void SetOrganization(models::OrganizationFields v) {
    Set(&CFConfigData::OrganizationFields, std::move(v));
  }
  void SetSpace(models::SpaceFields v) { Set(&CFConfigData::SpaceFields, std::move(v)); }
  // Only the repository's joined setters call these; the file's copies are never read.
  void SetLocale(std::string v) { Set(&CFConfigData::Locale, std::move(v)); }
  void SetTrace(std::string v) { Set(&CFConfigData::Trace, std::move(v)); }
  void SetColorEnabled(std::string v) { Set(&CFConfigData::ColorEnabled, std::move(v)); }
  void SetSSLDisabled(bool v) { Set(&CFConfigData::SSLDisabled, v); }
  void UnsetAPI();
  void ClearSession();
  // The key is given beside the member because writeRaw changes the raw map too; it must match the
  // key in TokenFields.
  void SetUAAToken(std::string v) {
    writeRaw(&CFConfigData::AccessToken, "AccessToken", std::move(v));
  }
  // A separate write from SetUAAToken, so between the two calls readers see one new token and one
  // old.
  void SetUAARefreshToken(std::string v) {
    writeRaw(&CFConfigData::RefreshToken, "RefreshToken", std::move(v));
  }
};

}  // namespace sdk::cirrane::configuration::core_config
