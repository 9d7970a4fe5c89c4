// Public gateway operations: list page by page with filters, create, show, rename and delete.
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
#include "models/public_gateway.h"

namespace client::network {

using GetPublicGatewaysOKBodyFirst = RequiredLink<"getPublicGatewaysOK.first.href">;
using GetPublicGatewaysOKBodyNext = RequiredLink<"getPublicGatewaysOK.next.href">;

// One page of gateways, decoded by kGetPublicGateways. The links, the limit and the total come
// with the list, so a caller has the means to go on in the same record.
struct GetPublicGatewaysOKBody {
  std::optional<GetPublicGatewaysOKBodyFirst> First;
  std::int64_t Limit = 0;
  std::optional<GetPublicGatewaysOKBodyNext> Next;
  // Needs two tests on the way to a gateway: first that the list is there, then that the entry is
  // not null. A list without gateways is present and has size 0.
  std::optional<std::vector<std::optional<models::PublicGateway>>> PublicGateways;
  std::optional<std::int64_t> TotalCount;
};

// The floating IP that the gateway is to use.
struct PostPublicGatewaysParamsBodyFloatingIP {
  // Three separate strings that can each point to a floating IP. Of the three, ID is the one whose
  // entry comes from a shared helper, models::IDField, and has a Path.
  std::string Address;
  std::string Crn;
  std::string ID;
};

using PostPublicGatewaysParamsBodyResourceGroup = IDRef<"body.resource_group.id">;
using PostPublicGatewaysParamsBodyVpc = IDRef<"body.vpc.id">;
using PostPublicGatewaysParamsBodyZone = NameRef<"body.zone.name">;

// "vpc" and "zone" are required, so they are written even when absent (as null).
struct PostPublicGatewaysBody {
  // Has no Always in the traits, so a request without a floating IP drops the key, where an absent
  // Vpc or Zone is written as null.
  std::optional<PostPublicGatewaysParamsBodyFloatingIP> FloatingIP;
  std::string Name;
  std::optional<PostPublicGatewaysParamsBodyResourceGroup> ResourceGroup;
  // Absence is possible at two levels: the whole reference, whose place is "body.vpc", and the ID
  // inside it, whose place is "body.vpc.id". Filling the optional with an empty reference settles
  // the first level but not the second.
  std::optional<PostPublicGatewaysParamsBodyVpc> Vpc;
  std::optional<PostPublicGatewaysParamsBodyZone> Zone;
};

using PatchPublicGatewaysIDBody = NameBody<"body.name">;

// A type of its own, where the ACL list uses the shared ResourceGroupPageParams, because gateways
// can also be filtered by VPC and zone.
struct GetPublicGatewaysParams {
  std::optional<std::int32_t> Limit;
  std::string ResourceGroupID;
  std::string Start;
  std::string VpcCrn;
  std::string VpcID;
  std::string VpcName;
  std::string ZoneName;
};

}  // namespace client::network

template <>
struct platform::json::RecordTraits<client::network::GetPublicGatewaysOKBody> {
  using R = client::network::GetPublicGatewaysOKBody;
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getPublicGatewaysOK.limit"),
      Field("next", &R::Next),
      Field("public_gateways", &R::PublicGateways)
          .Always()
          .Required()
          .Path("getPublicGatewaysOK.public_gateways"),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getPublicGatewaysOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostPublicGatewaysParamsBodyFloatingIP> {
  using R = client::network::PostPublicGatewaysParamsBodyFloatingIP;
  // The place "body.floating_ip.id" is fixed in this entry, which ties the record to the
  // "floating_ip" key of PostPublicGatewaysBody. Another request that reused it would carry the
  // wrong place.
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      Field("crn", &R::Crn),
      models::IDField(&R::ID).Path("body.floating_ip.id"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostPublicGatewaysBody> {
  using R = client::network::PostPublicGatewaysBody;
  // Always and Required are set together on the two references that a gateway cannot do without.
  // With neither Vpc nor ResourceGroup set, the JSON holds "vpc": null and no "resource_group"
  // key.
  static constexpr auto kFields = std::tuple{
      Field("floating_ip", &R::FloatingIP),
      models::NameField(&R::Name).Path("body.name"),
      Field("resource_group", &R::ResourceGroup),
      Field("vpc", &R::Vpc).Always().Required().Path("body.vpc"),
      Field("zone", &R::Zone).Always().Required().Path("body.zone"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetPublicGatewaysParams> {
  using R = client::network::GetPublicGatewaysParams;
  // The dots belong to the parameter names and do not stand for nesting: VpcID and ZoneName are
  // direct members. With Limit 10 and ZoneName "z1" the query has limit=10 and zone.name=z1.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),        Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),        Field("vpc.crn", &R::VpcCrn),
      Field("vpc.id", &R::VpcID),       Field("vpc.name", &R::VpcName),
      Field("zone.name", &R::ZoneName),
  };
};

namespace client::network {

using GetPublicGatewaysIDParams = IDParams;
using PostPublicGatewaysParams = BodyParams<PostPublicGatewaysBody>;
using PatchPublicGatewaysIDParams = BodyIDParams<PatchPublicGatewaysIDBody>;
using DeletePublicGatewaysIDParams = IDParams;

using GetPublicGatewaysOK = Decoded<GetPublicGatewaysOKBody>;
using GetPublicGatewaysInternalServerError = ErrorRecord;
using GetPublicGatewaysIDOK = Decoded<models::PublicGateway>;
using GetPublicGatewaysIDNotFound = ErrorRecord;
using GetPublicGatewaysIDInternalServerError = ErrorRecord;
using PostPublicGatewaysCreated = Decoded<models::PublicGateway>;
using PostPublicGatewaysBadRequest = ErrorRecord;
using PostPublicGatewaysInternalServerError = ErrorRecord;
using PatchPublicGatewaysIDOK = Decoded<models::PublicGateway>;
using PatchPublicGatewaysIDBadRequest = ErrorRecord;
using PatchPublicGatewaysIDInternalServerError = ErrorRecord;
using DeletePublicGatewaysIDNoContent = NoContentDocument;
using DeletePublicGatewaysIDNotFound = ErrorRecord;
using DeletePublicGatewaysIDInternalServerError = ErrorRecord;

// Showing, renaming and deleting share this path. Its placeholder has to agree with the key that
// IDParams and BodyIDParams use for the ID, so it cannot be renamed here alone.
inline constexpr std::string_view kPublicGatewayPath = "/public_gateways/{id}";

inline constexpr Operation<GetPublicGatewaysParams, GetPublicGatewaysOK> kGetPublicGateways{
    .name = "GetPublicGateways",
    .method = Method::kGet,
    .path = "/public_gateways",
    .success = 200,
    .errors = {500}};
// Lists 404 because it looks for one gateway by ID; the list operation above has no ID in its path
// and names just 500.
inline constexpr Operation<GetPublicGatewaysIDParams, GetPublicGatewaysIDOK> kGetPublicGatewaysID{
    .name = "GetPublicGatewaysID",
    .method = Method::kGet,
    .path = kPublicGatewayPath,
    .success = 200,
    .errors = {404, 500}};
// Success is 201 here and not 200, although the result is the same models::PublicGateway that
// showing and renaming return.
inline constexpr Operation<PostPublicGatewaysParams, PostPublicGatewaysCreated> kPostPublicGateways{
    .name = "PostPublicGateways",
    .method = Method::kPost,
    .path = "/public_gateways",
    .success = 201,
    .errors = {400, 500}};
// The body holds a name and nothing else, so the VPC, the zone and the floating IP of a gateway
// cannot be changed through this call.
inline constexpr Operation<PatchPublicGatewaysIDParams, PatchPublicGatewaysIDOK>
    kPatchPublicGatewaysID{.name = "PatchPublicGatewaysID",
                           .method = Method::kPatch,
                           .path = kPublicGatewayPath,
                           .success = 200,
                           .errors = {400, 500}};
inline constexpr Operation<DeletePublicGatewaysIDParams, DeletePublicGatewaysIDNoContent>
    kDeletePublicGatewaysID{.name = "DeletePublicGatewaysID",
                            .method = Method::kDelete,
                            .path = kPublicGatewayPath,
                            .success = 204,
                            .errors = {404, 500}};

}  // namespace client::network
