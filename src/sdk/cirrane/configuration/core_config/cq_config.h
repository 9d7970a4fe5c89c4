// The host configuration file: its record and the object that serves it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/cirrane/configuration/core_config/config_file.h"
#include "sdk/cirrane/configuration/core_config/token_info.h"
#include "sdk/cirrane/models/models.h"

namespace sdk::cirrane::configuration::core_config {

// The host file, field by field in file order; the keys are the field names.
struct CQConfigData : DataInterface {
  std::string APIEndpoint, ConsoleEndpoint, CloudType, CloudName, Region, RegionID, IAMEndpoint,
      IAMToken, IAMRefreshToken;
  models::Account Account;
  models::ResourceGroup ResourceGroup;
  bool KavrinTargeted = false;
  std::string KavrinEnvID;
  std::optional<std::vector<models::PluginRepo>> PluginRepos;  // absent is written as null
  bool SSLDisabled = false;
  std::string Locale, Trace, ColorEnabled;
  std::int32_t HTTPTimeout = 0;
  std::string CLIInfoEndpoint;
  bool CheckCLIVersionDisabled = false;
  bool UsageStatsDisabled = false;
  std::string SDKVersion;
  std::int64_t UpdateCheckInterval = 0;  // nanoseconds
  std::int64_t UpdateRetryCheckInterval = 0;
  std::int64_t UpdateNotificationInterval = 0;

  RawMap raw;  // not a key of the file

  // The ordinary written form; the raw map is rebuilt from the record.
  platform::Result<std::string> Marshal() override;
  // A value of the wrong type keeps its field's value, the rest still decodes, and the error is
  // returned; the raw map is replaced only after a clean decode.
  platform::Result<void> Unmarshal(std::string_view bytes) override;
  // Every ordinary write records the SDK's version.
  void Stamp();
  static std::span<const TokenField<CQConfigData>> TokenFields();
};

class cqConfig : public ConfigFile<CQConfigData> {
 public:
  using ConfigFile::ConfigFile;

  std::string APIEndpoint() const { return Get(&CQConfigData::APIEndpoint); }
  std::string ConsoleEndpoint() const { return Get(&CQConfigData::ConsoleEndpoint); }
  std::string CloudType() const { return Get(&CQConfigData::CloudType); }
  std::string CloudName() const { return Get(&CQConfigData::CloudName); }
  std::string IAMEndpoint() const { return Get(&CQConfigData::IAMEndpoint); }
  std::string IAMToken() const { return Get(&CQConfigData::IAMToken); }
  std::string IAMRefreshToken() const { return Get(&CQConfigData::IAMRefreshToken); }
  std::string Locale() const { return Get(&CQConfigData::Locale); }
  std::string Trace() const { return Get(&CQConfigData::Trace); }
  std::string ColorEnabled() const { return Get(&CQConfigData::ColorEnabled); }
  std::string CLIInfoEndpoint() const { return Get(&CQConfigData::CLIInfoEndpoint); }
  std::string SDKVersion() const { return Get(&CQConfigData::SDKVersion); }
  std::string KavrinEnvID() const { return Get(&CQConfigData::KavrinEnvID); }
  bool HasTargetedKavrin() const { return Get(&CQConfigData::KavrinTargeted); }
  bool IsSSLDisabled() const { return Get(&CQConfigData::SSLDisabled); }
  bool CheckCLIVersionDisabled() const { return Get(&CQConfigData::CheckCLIVersionDisabled); }
  bool UsageStatsDisabled() const { return Get(&CQConfigData::UsageStatsDisabled); }
  int HTTPTimeout() const { return Get(&CQConfigData::HTTPTimeout); }
  std::chrono::nanoseconds UpdateCheckInterval() const {
    return std::chrono::nanoseconds(Get(&CQConfigData::UpdateCheckInterval));
  }
  std::chrono::nanoseconds UpdateRetryCheckInterval() const {
    return std::chrono::nanoseconds(Get(&CQConfigData::UpdateRetryCheckInterval));
  }
  std::chrono::nanoseconds UpdateNotificationInterval() const {
    return std::chrono::nanoseconds(Get(&CQConfigData::UpdateNotificationInterval));
  }
  bool HasAPIEndpoint() const { return !APIEndpoint().empty(); }
  models::Region CurrentRegion() const;
  bool HasTargetedRegion() const { return !Get(&CQConfigData::Region).empty(); }
  models::Account CurrentAccount() const { return Get(&CQConfigData::Account); }
  bool HasTargetedAccount() const { return !CurrentAccount().GUID.empty(); }
  models::ResourceGroup CurrentResourceGroup() const { return Get(&CQConfigData::ResourceGroup); }
  bool HasTargetedResourceGroup() const;
  std::vector<models::PluginRepo> PluginRepos() const;
  // The first repository whose name equals `name` under simple case folding.
  std::optional<models::PluginRepo> PluginRepo(const std::string& name) const;
  bool IsLoggedIn() const { return !IAMToken().empty(); }
  // Claims of the stored IAM token, decoded on every call; empty when it does not decode.
  std::string UserEmail() const { return NewIAMTokenInfo(IAMToken()).UserEmail; }
  std::string IAMID() const { return NewIAMTokenInfo(IAMToken()).IAMID; }
  std::string KTRAccountID() const { return NewIAMTokenInfo(IAMToken()).Accounts.KTRAccountID; }

  void SetAPIEndpoint(std::string v) { Set(&CQConfigData::APIEndpoint, std::move(v)); }
  void SetConsoleEndpoint(std::string v) { Set(&CQConfigData::ConsoleEndpoint, std::move(v)); }
  void SetIAMEndpoint(std::string v) { Set(&CQConfigData::IAMEndpoint, std::move(v)); }
  void SetCloudType(std::string v) { Set(&CQConfigData::CloudType, std::move(v)); }
  void SetCloudName(std::string v) { Set(&CQConfigData::CloudName, std::move(v)); }
  void SetLocale(std::string v) { Set(&CQConfigData::Locale, std::move(v)); }
  void SetTrace(std::string v) { Set(&CQConfigData::Trace, std::move(v)); }
  void SetColorEnabled(std::string v) { Set(&CQConfigData::ColorEnabled, std::move(v)); }
  void SetCLIInfoEndpoint(std::string v) { Set(&CQConfigData::CLIInfoEndpoint, std::move(v)); }
  void SetKavrinEnvID(std::string v) { Set(&CQConfigData::KavrinEnvID, std::move(v)); }
  void SetKavrinTargeted(bool v) { Set(&CQConfigData::KavrinTargeted, v); }
  void SetSSLDisabled(bool v) { Set(&CQConfigData::SSLDisabled, v); }
  void SetCheckCLIVersionDisabled(bool v) { Set(&CQConfigData::CheckCLIVersionDisabled, v); }
  void SetUsageStatsDisabled(bool v) { Set(&CQConfigData::UsageStatsDisabled, v); }
  void SetHTTPTimeout(int seconds) { Set(&CQConfigData::HTTPTimeout, std::int32_t(seconds)); }
  void SetUpdateCheckInterval(std::chrono::nanoseconds v) {
    Set(&CQConfigData::UpdateCheckInterval, std::int64_t(v.count()));
  }
  void SetUpdateRetryCheckInterval(std::chrono::nanoseconds v) {
    Set(&CQConfigData::UpdateRetryCheckInterval, std::int64_t(v.count()));
  }
  void SetUpdateNotificationInterval(std::chrono::nanoseconds v) {
    Set(&CQConfigData::UpdateNotificationInterval, std::int64_t(v.count()));
  }
  void SetRegion(const models::Region& region);
  void SetAccount(models::Account v) { Set(&CQConfigData::Account, std::move(v)); }
  void SetResourceGroup(models::ResourceGroup v) {
    Set(&CQConfigData::ResourceGroup, std::move(v));
  }
  // Appends even when a repository of that name is already there.
  void SetPluginRepo(models::PluginRepo repo);
  // Removes the first repository whose lower-cased name equals the lower-cased `name`; the file is
  // written even when none matches.
  void UnsetPluginRepo(const std::string& name);
  void ClearSession();
  void UnsetAPI();
  void SetIAMToken(std::string v) { writeRaw(&CQConfigData::IAMToken, "IAMToken", std::move(v)); }
  void SetIAMRefreshToken(std::string v) {
    writeRaw(&CQConfigData::IAMRefreshToken, "IAMRefreshToken", std::move(v));
  }
};

}  // namespace sdk::cirrane::configuration::core_config
