// Resource groups of the platform's resource manager, and the look-up of one group by its name.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/record.h"
#include "platform/result.h"

namespace plugin::api {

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

// The one group named `name` (exactly, letter case included) of the account `account_id`; an
// error when there is none, or more than one.
platform::Result<ResourceGroup> GetSingleResourceGroupByName(const std::string& name,
                                                             const std::string& account_id);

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
