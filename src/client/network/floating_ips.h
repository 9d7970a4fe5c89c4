// Floating-IP operations: list page by page, reserve, show, rename or bind, and release.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/floating_ip.h"

namespace client::network {

using GetFloatingIpsOKBodyFirst = RequiredLink<"getFloatingIpsOK.first.href">;
using GetFloatingIpsOKBodyNext = RequiredLink<"getFloatingIpsOK.next.href">;

// One page of the list. Both links are optional, but a link that is there must have its href,
// since RequiredLink puts the rule on the inner field.
struct GetFloatingIpsOKBody {
  std::optional<GetFloatingIpsOKBodyFirst> First;
  // The outer optional tells a missing list from an empty one, which Required needs. The inner one
  // allows for an empty element, so check each before use.
  std::optional<std::vector<std::optional<models::FloatingIP>>> FloatingIps;
  // Starts at zero, which lies outside the 1 to 100 set in the traits, so it cannot be mistaken
  // for a valid limit.
  std::int64_t Limit = 0;
  std::optional<GetFloatingIpsOKBodyNext> Next;
  // Optional because zero is a valid count: an empty collection and an absent total stay distinct.
  std::optional<std::int64_t> TotalCount;
};

using PostFloatingIpsParamsBodyResourceGroup = IDRef<"body.resource_group.id">;
// The network interface to bind the new address to.
using PostFloatingIpsParamsBodyTarget = CrnIDNameRef<"body.target.id", "body.target.name">;
using PostFloatingIpsParamsBodyZone = NameRef<"body.zone.name">;

struct PostFloatingIpsBody {
  // A plain string, so an empty name and a name not given are the same value.
  std::string Name;
  std::optional<PostFloatingIpsParamsBodyResourceGroup> ResourceGroup;
  std::optional<PostFloatingIpsParamsBodyTarget> Target;
  std::optional<PostFloatingIpsParamsBodyZone> Zone;
};

using PatchFloatingIpsIDParamsBodyTarget = IDRef<"body.target.id">;

// The target is named by ID alone here, while the body for a new address may also give its CRN and
// name.
struct PatchFloatingIpsIDBody {
  std::string Name;
  std::optional<PatchFloatingIpsIDParamsBodyTarget> Target;
};

// The filters for one page; an unset Limit is distinct from zero.
struct GetFloatingIpsParams {
  std::optional<std::int32_t> Limit;
  std::string ResourceGroupID;
  std::string Start;
  std::string ZoneName;
};

}  // namespace client::network

// The namespace is closed and reopened around the traits because a specialization must be declared
// before anything instantiates it, and the Decoded aliases and operations below use these records.
template <>
struct platform::json::RecordTraits<client::network::GetFloatingIpsOKBody> {
  using R = client::network::GetFloatingIpsOKBody;
  // A total of -1 breaks Minimum(0) under the path "getFloatingIpsOK.total_count". The links have
  // no path here because their type arguments already hold one.
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("floating_ips", &R::FloatingIps)
          .Always()
          .Required()
          .Path("getFloatingIpsOK.floating_ips"),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getFloatingIpsOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getFloatingIpsOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostFloatingIpsBody> {
  using R = client::network::PostFloatingIpsBody;
  // Only the name sets its path here; the nested records bring theirs, such as "body.target.id".
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("resource_group", &R::ResourceGroup),
      Field("target", &R::Target),
      Field("zone", &R::Zone),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchFloatingIpsIDBody> {
  using R = client::network::PatchFloatingIpsIDBody;
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("target", &R::Target),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetFloatingIpsParams> {
  using R = client::network::GetFloatingIpsParams;
  // Each dotted name is one flat key. In the request body, by contrast, resource_group and zone
  // are nested records.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),
      Field("zone.name", &R::ZoneName),
  };
};

namespace client::network {

using GetFloatingIpsIDParams = IDParams;
using PostFloatingIpsParams = BodyParams<PostFloatingIpsBody>;
using PatchFloatingIpsIDParams = BodyIDParams<PatchFloatingIpsIDBody>;
using DeleteFloatingIpsIDParams = IDParams;

using GetFloatingIpsOK = Decoded<GetFloatingIpsOKBody>;
using GetFloatingIpsInternalServerError = ErrorRecord;
using GetFloatingIpsIDOK = Decoded<models::FloatingIP>;
using GetFloatingIpsIDNotFound = ErrorRecord;
using GetFloatingIpsIDInternalServerError = ErrorRecord;
using PostFloatingIpsCreated = Decoded<models::FloatingIP>;
using PostFloatingIpsBadRequest = ErrorRecord;
using PostFloatingIpsInternalServerError = ErrorRecord;
using PatchFloatingIpsIDOK = Decoded<models::FloatingIP>;
using PatchFloatingIpsIDBadRequest = ErrorRecord;
using PatchFloatingIpsIDNotFound = ErrorRecord;
using PatchFloatingIpsIDInternalServerError = ErrorRecord;
using DeleteFloatingIpsIDNoContent = EmptyNoContent;
using DeleteFloatingIpsIDNotFound = ErrorRecord;
using DeleteFloatingIpsIDInternalServerError = ErrorRecord;

// Shared by show, patch and delete, which differ in HTTP method; {id} stands for the ID in their
// parameters.
inline constexpr std::string_view kFloatingIPPath = "/floating_ips/{id}";

inline constexpr Operation<GetFloatingIpsParams, GetFloatingIpsOK> kGetFloatingIps{
    .name = "GetFloatingIps",
    .method = Method::kGet,
    .path = "/floating_ips",
    .success = 200,
    .errors = {500}};
inline constexpr Operation<GetFloatingIpsIDParams, GetFloatingIpsIDOK> kGetFloatingIpsID{
    .name = "GetFloatingIpsID",
    .method = Method::kGet,
    .path = kFloatingIPPath,
    .success = 200,
    .errors = {404, 500}};
// Same path as the listing, told apart by kPost and by 201 as the success status.
inline constexpr Operation<PostFloatingIpsParams, PostFloatingIpsCreated> kPostFloatingIps{
    .name = "PostFloatingIps",
    .method = Method::kPost,
    .path = "/floating_ips",
    .success = 201,
    .errors = {400, 500}};
inline constexpr Operation<PatchFloatingIpsIDParams, PatchFloatingIpsIDOK> kPatchFloatingIpsID{
    .name = "PatchFloatingIpsID",
    .method = Method::kPatch,
    .path = kFloatingIPPath,
    .success = 200,
    .errors = {400, 404, 500}};
// A 204 has no body in HTTP, hence EmptyNoContent where the other operations decode a record.
inline constexpr Operation<DeleteFloatingIpsIDParams, DeleteFloatingIpsIDNoContent>
    kDeleteFloatingIpsID{.name = "DeleteFloatingIpsID",
                         .method = Method::kDelete,
                         .path = kFloatingIPPath,
                         .success = 204,
                         .errors = {404, 500}};

}  // namespace client::network
