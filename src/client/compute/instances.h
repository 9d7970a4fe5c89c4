// Instance operations: list page by page under filters, show, update and delete instances.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/instance.h"
#include "models/references.h"

namespace client::compute {

using GetInstancesOKBodyFirst = TextLink<"getInstancesOK.first.href">;

// One page of instances. The list is not marked Required, unlike those of images and keys, so
// Instances can be unset even when the page meets its rules.
struct GetInstancesOKBody {
  std::optional<GetInstancesOKBodyFirst> First;
  std::optional<std::vector<std::optional<models::Instance>>> Instances;
  std::int64_t Limit = 0;
  // A page can come without a next link, so test this before following it when walking the list.
  std::optional<models::Next> Next;
  std::optional<std::int64_t> TotalCount;
};

using PatchInstancesIDParamsBodyProfile = CrnNameRef<"body.profile.name">;

// Limits an update to bandwidth, name and profile. None is marked Required, so a caller can set
// just the ones to change.
struct PatchInstancesIDBody {
  std::int64_t Bandwidth = 0;  // Mbps
  std::string Name;
  // The same type as the profile in PostInstancesBody, since both aliases are
  // CrnNameRef<"body.profile.name">, so one reference can serve creation and update.
  std::optional<PatchInstancesIDParamsBodyProfile> Profile;
};

// Subnet and VPC can each be filtered by CRN, ID or name through separate members, and nothing in
// this record keeps a caller from setting several at once.
struct GetInstancesParams {
  std::optional<std::int32_t> Limit;
  std::string NetworkInterfacesSubnetCrn;
  std::string NetworkInterfacesSubnetID;
  std::string NetworkInterfacesSubnetName;
  std::string ResourceGroupID;
  std::string Start;
  std::string VpcCrn;
  std::string VpcID;
  std::string VpcName;
  std::string ZoneName;
};

}  // namespace client::compute

template <>
struct platform::json::RecordTraits<client::compute::GetInstancesOKBody> {
  using R = client::compute::GetInstancesOKBody;
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("instances", &R::Instances),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getInstancesOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getInstancesOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PatchInstancesIDBody> {
  using R = client::compute::PatchInstancesIDBody;
  // Repeats the bandwidth bounds of PostInstancesBody by value, so a new maximum has to be entered
  // in both tables.
  static constexpr auto kFields = std::tuple{
      Field("bandwidth", &R::Bandwidth).Minimum(100).Maximum(1000000).Path("body.bandwidth"),
      models::NameField(&R::Name).Path("body.name"),
      Field("profile", &R::Profile),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::GetInstancesParams> {
  using R = client::compute::GetInstancesParams;
  // The dots are part of flat keys, not a path into nested records: "vpc.id" is one string paired
  // with the one member VpcID. The resource group key is "resource_group.id" here, so the image
  // list's table cannot be reused.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("network_interfaces.subnet.crn", &R::NetworkInterfacesSubnetCrn),
      Field("network_interfaces.subnet.id", &R::NetworkInterfacesSubnetID),
      Field("network_interfaces.subnet.name", &R::NetworkInterfacesSubnetName),
      Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),
      Field("vpc.crn", &R::VpcCrn),
      Field("vpc.id", &R::VpcID),
      Field("vpc.name", &R::VpcName),
      Field("zone.name", &R::ZoneName),
  };
};

namespace client::compute {

using GetInstancesIDParams = IDParams;
using PatchInstancesIDParams = BodyIDParams<PatchInstancesIDBody>;
using DeleteInstancesIDParams = IDParams;

using GetInstancesOK = Decoded<GetInstancesOKBody>;
using GetInstancesIDOK = Decoded<models::Instance>;
using GetInstancesIDNotFound = ErrorRecord;
using PatchInstancesIDOK = Decoded<models::Instance>;
using PatchInstancesIDBadRequest = ErrorRecord;
using PatchInstancesIDNotFound = ErrorRecord;
using DeleteInstancesIDNoContent = NoContentDocument;
using DeleteInstancesIDBadRequest = ErrorRecord;
using DeleteInstancesIDNotFound = ErrorRecord;

// Leaves errors at the member's default, whereas the image and key lists declare 500.
inline constexpr Operation<GetInstancesParams, GetInstancesOK> kGetInstances{
    .name = "GetInstances", .method = Method::kGet, .path = "/instances", .success = 200};
inline constexpr Operation<GetInstancesIDParams, GetInstancesIDOK> kGetInstancesID{
    .name = "GetInstancesID",
    .method = Method::kGet,
    .path = "/instances/{id}",
    .success = 200,
    .errors = {404}};
// Needs both a body and an ID, which BodyIDParams combines, and answers 200 with an instance
// decoded as models::Instance.
inline constexpr Operation<PatchInstancesIDParams, PatchInstancesIDOK> kPatchInstancesID{
    .name = "PatchInstancesID",
    .method = Method::kPatch,
    .path = "/instances/{id}",
    .success = 200,
    .errors = {400, 404}};
// Lists 400 beside 404, so a delete can be refused for reasons other than a missing instance;
// image deletion declares no 400.
inline constexpr Operation<DeleteInstancesIDParams, DeleteInstancesIDNoContent> kDeleteInstancesID{
    .name = "DeleteInstancesID",
    .method = Method::kDelete,
    .path = "/instances/{id}",
    .success = 204,
    .errors = {400, 404}};

}  // namespace client::compute
