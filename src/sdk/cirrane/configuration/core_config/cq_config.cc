/*
 * Lays out the host record as JSON and implements the parts of cqConfig that involve several
 * fields or the list of plugin repositories. Unmarshal fills the typed fields and the raw map; an
 * ordinary write applies a change, stamps the SDK version and then saves the record. The changes
 * here are lambdas run under the lock of the inherited write, so they must not call other methods
 * of the same object, which would lock again.
 */
#include "sdk/cirrane/configuration/core_config/cq_config.h"

#include <algorithm>

#include "platform/unicode/fold.h"
#include "sdk/cirrane/env.h"

namespace platform::json {

template <>
struct RecordTraits<sdk::cirrane::configuration::core_config::CQConfigData> {
  using R = sdk::cirrane::configuration::core_config::CQConfigData;
  static constexpr auto kFields = std::tuple{
      Field("APIEndpoint", &R::APIEndpoint).Always(),
      Field("ConsoleEndpoint", &R::ConsoleEndpoint).Always(),
      Field("CloudType", &R::CloudType).Always(),
      Field("CloudName", &R::CloudName).Always(),
      Field("Region", &R::Region).Always(),
      Field("RegionID", &R::RegionID).Always(),
      Field("IAMEndpoint", &R::IAMEndpoint).Always(),
      Field("IAMToken", &R::IAMToken).Always(),
      Field("IAMRefreshToken", &R::IAMRefreshToken).Always(),
      Field("Account", &R::Account).Always(),
      Field("ResourceGroup", &R::ResourceGroup).Always(),
      Field("KavrinTargeted", &R::KavrinTargeted).Always(),
      Field("KavrinEnvID", &R::KavrinEnvID).Always(),
      Field("PluginRepos", &R::PluginRepos).Always(),
      Field("SSLDisabled", &R::SSLDisabled).Always(),
      Field("Locale", &R::Locale).Always(),
      Field("Trace", &R::Trace).Always(),
      Field("ColorEnabled", &R::ColorEnabled).Always(),
      Field("HTTPTimeout", &R::HTTPTimeout).Always(),
      Field("CLIInfoEndpoint", &R::CLIInfoEndpoint).Always(),
      Field("CheckCLIVersionDisabled", &R::CheckCLIVersionDisabled).Always(),
      Field("UsageStatsDisabled", &R::UsageStatsDisabled).Always(),
      Field("SDKVersion", &R::SDKVersion).Always(),
      Field("UpdateCheckInterval", &R::UpdateCheckInterval).Always(),
      Field("UpdateRetryCheckInterval", &R::UpdateRetryCheckInterval).Always(),
      Field("UpdateNotificationInterval", &R::UpdateNotificationInterval).Always(),
  };
};

}  // namespace platform::json

namespace sdk::cirrane::configuration::core_config {

platform::Result<std::string> CQConfigData::Marshal() { return MarshalRecord(*this); }

platform::Result<void> CQConfigData::Unmarshal(std::string_view bytes) {
  platform::Result<RawMap> object = UnmarshalRecord(bytes, *this);
  if (!object) return object.error();
  raw = std::move(*object);
  return {};
}

// Runs after the change and before the save, so the version goes out in the same write; token
// setters use writeRaw and skip it.
void CQConfigData::Stamp() { SDKVersion = cirrane::Version.String(); }

std::span<const TokenField<CQConfigData>> CQConfigData::TokenFields() {
  // The keys repeat those of the field table, so a token has the same name in the raw map and in
  // the encoded record.
  static constexpr TokenField<CQConfigData> kTokens[] = {
      {&CQConfigData::IAMToken, "IAMToken"},
      {&CQConfigData::IAMRefreshToken, "IAMRefreshToken"},
  };
  return kTokens;
}

models::Region cqConfig::CurrentRegion() const {
  // ID first, then name, read under one lock so that the pair belongs together.
  return read([](const CQConfigData& d) { return models::Region{d.RegionID, d.Region}; });
}

bool cqConfig::HasTargetedResourceGroup() const {
  const models::ResourceGroup group = CurrentResourceGroup();
  return !group.GUID.empty() && !group.Name.empty();
}

std::vector<models::PluginRepo> cqConfig::PluginRepos() const {
  // An absent list reads as an empty one here.
  return read([](const CQConfigData& d) {
    return d.PluginRepos.value_or(std::vector<models::PluginRepo>{});
  });
}

std::optional<models::PluginRepo> cqConfig::PluginRepo(const std::string& name) const {
  return read([&](const CQConfigData& d) -> std::optional<models::PluginRepo> {
    for (const models::PluginRepo& repo :
         d.PluginRepos.value_or(std::vector<models::PluginRepo>{})) {
      // "MAIN" finds "Main"; the result is a copy, since the list may change once the lock is
      // released.
      if (platform::unicode::EqualFold(repo.Name, name)) return repo;
    }
    return std::nullopt;
  });
}

void cqConfig::SetRegion(const models::Region& region) {
  // One write for both, so no reader meets the new name with the old ID.
  write([&](CQConfigData& d) {
    d.Region = region.Name;
    d.RegionID = region.TarnID;
  });
}

void cqConfig::SetPluginRepo(models::PluginRepo repo) {
  write([&](CQConfigData& d) {
    // An absent list has nothing to append to; after this the file holds an array in place of
    // null.
    if (!d.PluginRepos) d.PluginRepos.emplace();
    d.PluginRepos->push_back(std::move(repo));
  });
}

void cqConfig::UnsetPluginRepo(const std::string& name) {
  const std::string lowered = platform::unicode::ToLower(name);
  write([&](CQConfigData& d) {
    if (!d.PluginRepos) return;
    auto& repos = *d.PluginRepos;
    // With "Main" and "main" stored in that order, "MAIN" removes the first and leaves the second.
    auto match = std::find_if(repos.begin(), repos.end(), [&](const models::PluginRepo& repo) {
      return platform::unicode::ToLower(repo.Name) == lowered;
    });
    // Erasing end() is undefined, so the check lets an unknown name leave the list as it was.
    if (match != repos.end()) repos.erase(match);
  });
}

// The emptied tokens are shared with the process's other objects over this file; endpoints and
// region stay.
void cqConfig::ClearSession() {
  write([](CQConfigData& d) {
    d.IAMToken.clear();
    d.IAMRefreshToken.clear();
    d.Account = {};
    d.ResourceGroup = {};
  });
}

// Leaves tokens, account and resource group to ClearSession.
void cqConfig::UnsetAPI() {
  write([](CQConfigData& d) {
    for (std::string* field : {&d.APIEndpoint, &d.Region, &d.RegionID, &d.ConsoleEndpoint,
                               &d.IAMEndpoint, &d.CloudName, &d.CloudType}) {
      field->clear();
    }
  });
}

}  // namespace sdk::cirrane::configuration::core_config
