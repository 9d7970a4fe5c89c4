// Resource groups of the platform's resource manager, and the look-up of one group by its name.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/json/record.h"
#include "platform/result.h"
#include "sdk/common/rest/request.h"

namespace plugin::api {

namespace clients {
class APIClient;
}  // namespace clients

using ResourceOrigin = std::string;

struct Linkage {
  std::string ResourceID;
  api::ResourceOrigin ResourceOrigin;
};

struct ResourceGroup {
  std::string ID;
  std::string AccountID;
  std::string Name;
  bool Default = false;
  std::string State;
  std::string QuotaID;
  std::string PaymentMethodID;
  std::vector<Linkage> Linkages;
  std::string CreatedAt;
  std::string UpdatedAt;
};

// What a listing asks for; it has no JSON form.
struct ResourceGroupQuery {
  std::string AccountID;
  bool Default = false;
  std::string ResourceID;
  api::ResourceOrigin ResourceOrigin;

  // Adds "account_id", "default" ("true"), "resource_id" and "resource_origin" to `request`,
  // each only when set.
  sdk::common::rest::Request& MakeRequest(sdk::common::rest::Request& request) const;
};

struct ResourceGroupUpdateRequest {
  std::string Name;
  std::string QuotaID;
  std::optional<bool> Default;
};

// The resource manager's groups, through the platform REST client, which must outlive it.
class resourceGroupRepository {
 public:
  explicit resourceGroupRepository(clients::APIClient& client) : client_(client) {}

  // Every group of every page, in page order; `query` may be none.
  platform::Result<std::vector<ResourceGroup>> List(const ResourceGroupQuery* query) const;
  // The listed groups whose name is exactly `name` (letter case counts, nothing is trimmed).
  platform::Result<std::vector<ResourceGroup>> FindByName(const ResourceGroupQuery* query,
                                                          const std::string& name) const;
  platform::Result<ResourceGroup> Create(const ResourceGroup& group) const;
  platform::Result<ResourceGroup> Get(const std::string& id) const;
  platform::Result<ResourceGroup> Update(const std::string& id,
                                         const ResourceGroupUpdateRequest& request) const;
  platform::Result<void> Delete(const std::string& id) const;

 private:
  clients::APIClient& client_;
};

resourceGroupRepository NewResourceGroupRepository(clients::APIClient& client);

// The one group named `name` (exactly, letter case included) of the account `account_id`,
// through a configuration, HTTP client and REST clients of its own; an error when there is none,
// or more than one. A configuration that cannot be loaded or saved ends the process (ExitWithErr).
platform::Result<ResourceGroup> GetSingleResourceGroupByName(const std::string& name,
                                                             const std::string& account_id);

// Nothing without an error. Otherwise reports its text, when there is one, with "FAILED" on
// standard error, and ends the process with the error's exit code (kind kExit) or 1.
void ExitWithErr(const std::optional<platform::Error>& error);

}  // namespace plugin::api

template <>
struct platform::json::RecordTraits<plugin::api::Linkage> {
  using R = plugin::api::Linkage;
  static constexpr auto kFields = std::tuple{
      Field("resource_id", &R::ResourceID).Always(),
      Field("resource_origin", &R::ResourceOrigin).Always(),
  };
};

template <>
struct platform::json::RecordTraits<plugin::api::ResourceGroup> {
  using R = plugin::api::ResourceGroup;
  static constexpr auto kFields = std::tuple{
      Field("id", &R::ID),
      Field("account_id", &R::AccountID),
      Field("name", &R::Name),
      Field("default", &R::Default),
      Field("state", &R::State),
      Field("quota_id", &R::QuotaID),
      Field("payment_method_id", &R::PaymentMethodID),
      Field("resource_linkages", &R::Linkages),
      Field("created_at", &R::CreatedAt),
      Field("updated_at", &R::UpdatedAt),
  };
};

template <>
struct platform::json::RecordTraits<plugin::api::ResourceGroupUpdateRequest> {
  using R = plugin::api::ResourceGroupUpdateRequest;
  static constexpr auto kFields = std::tuple{
      Field("name", &R::Name),
      Field("quota_id", &R::QuotaID),
      Field("default", &R::Default),
  };
};
