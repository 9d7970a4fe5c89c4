// Subnet operations: list page by page with filters, create, show, update and delete subnets;
// the network ACL and the public gateway attached to a subnet.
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
#include "models/network_acl.h"
#include "models/public_gateway.h"
#include "models/subnet.h"

namespace client::network {

using GetSubnetsOKBodyFirst = RequiredLink<"getSubnetsOK.first.href">;
using GetSubnetsOKBodyNext = RequiredLink<"getSubnetsOK.next.href">;

// One page of the list. First and Next are links that stay empty when the answer leaves them out,
// so test Next before following it.
struct GetSubnetsOKBody {
  std::optional<GetSubnetsOKBodyFirst> First;
  // A plain integer, so a record that was never filled holds 0, which lies outside the 1 to 100
  // that the field table declares for this value.
  std::int64_t Limit = 0;
  std::optional<GetSubnetsOKBodyNext> Next;
  // The outer optional keeps a missing list apart from a list with no elements. The inner one lets
  // a single element be null, so check each element before dereferencing it.
  std::optional<std::vector<std::optional<models::Subnet>>> Subnets;
  // Optional so that a count the answer omits differs from a count of 0, which the Minimum(0) rule
  // admits.
  std::optional<std::int64_t> TotalCount;
};

using PostSubnetsParamsBodyNetworkACL =
    CrnIDNameRef<"body.network_acl.id", "body.network_acl.name">;
using PostSubnetsParamsBodyPublicGateway = IDRef<"body.public_gateway.id">;
using PostSubnetsParamsBodyResourceGroup = IDRef<"body.resource_group.id">;
using PostSubnetsParamsBodyVpc = CrnIDNameRef<"body.vpc.id", "body.vpc.name">;
using PostSubnetsParamsBodyZone = NameRef<"body.zone.name">;

// The nested members are short references to other resources, not full models. Each is optional by
// itself, and this record does not mark a particular one as required.
struct PostSubnetsBody {
  std::string IPVersion;
  // The address range as CIDR text; TotalIPV4AddressCount describes it by size instead. A /24
  // block, for example, spans 256 addresses. No rule here ties the two members together, so
  // keeping them consistent is up to the caller.
  std::string IPV4CidrBlock;
  std::string Name;
  std::optional<PostSubnetsParamsBodyNetworkACL> NetworkACL;
  std::optional<PostSubnetsParamsBodyPublicGateway> PublicGateway;
  std::optional<PostSubnetsParamsBodyResourceGroup> ResourceGroup;
  // Not optional, so a count that was never set and a count set to 0 are the same value.
  std::int64_t TotalIPV4AddressCount = 0;
  std::optional<PostSubnetsParamsBodyVpc> Vpc;
  std::optional<PostSubnetsParamsBodyZone> Zone;
};

using PatchSubnetsIDParamsBodyNetworkACL =
    CrnHrefIDNameRef<"body.network_acl.href", "body.network_acl.id", "body.network_acl.name">;
using PatchSubnetsIDParamsBodyPublicGateway =
    CrnHrefIDNameRef<"body.public_gateway.href", "body.public_gateway.id",
                     "body.public_gateway.name">;

// Holds just what this operation can change. There is no member for the address range, VPC or
// zone, so none of those can be altered through it. The references here also carry an href, which
// the ones for creation do not.
struct PatchSubnetsIDBody {
  // A plain string: a name left alone and a name set to empty text look the same, so the record
  // has no way to ask for a name to be cleared.
  std::string Name;
  std::optional<PatchSubnetsIDParamsBodyNetworkACL> NetworkACL;
  std::optional<PatchSubnetsIDParamsBodyPublicGateway> PublicGateway;
};

// The network ACL or public gateway to attach, by its ID.
using PutSubnetsSubnetIDNetworkACLBody = IDRef<"request body.id">;
using PutSubnetsSubnetIDPublicGatewayBody = IDRef<"request body.id">;

// Filters and paging for the list. The text members have no state for "not given" other than the
// empty string.
struct GetSubnetsParams {
  // Optional, so "no limit given" differs from 0. It is 32 bits wide while the Limit in the answer
  // is 64, and its own table entry declares no range.
  std::optional<std::int32_t> Limit;
  std::string NetworkACLCrn;
  std::string NetworkACLID;
  std::string NetworkACLName;
  std::string ResourceGroupID;
  std::string Start;
  std::string VpcCrn;
  std::string VpcID;
  std::string VpcName;
  std::string ZoneName;
};

// One type serves three operations: reading the network ACL, reading the public gateway and
// detaching the gateway. Their parameter names are aliases of it, so the compiler cannot tell them
// apart.
struct SubnetIDParams {
  std::string SubnetID;
};

// An attachment of a subnet, replaced by the one the body names.
template <class B>
struct SubnetAttachmentParams {
  // Comes before SubnetID, which matters for positional initialisation. Both PUT operations use
  // the same IDRef type for B, so their parameter types are identical too; the Operation constant
  // alone decides whether the ID names a network ACL or a gateway.
  B RequestBody;
  std::string SubnetID;
};

}  // namespace client::network

// A specialisation has to be declared in a namespace that encloses platform::json, which is why
// client::network is closed above and opened again below. It must also precede the first use that
// would instantiate the trait, so keep these tables ahead of the aliases and operations.
template <>
struct platform::json::RecordTraits<client::network::GetSubnetsOKBody> {
  using R = client::network::GetSubnetsOKBody;
  // Each entry ties a JSON key to a member through a member pointer, so the order of entries need
  // not follow the struct. Renaming a member breaks the build, but a mistyped key does not. Only
  // the subnets entry carries Always() and Required().
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getSubnetsOK.limit"),
      Field("next", &R::Next),
      Field("subnets", &R::Subnets).Always().Required().Path("getSubnetsOK.subnets"),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getSubnetsOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostSubnetsBody> {
  using R = client::network::PostSubnetsBody;
  // The permitted IP versions come from the list in models, so a new one is added there. Path() is
  // set here on the entries that declare rules; nested references take their paths as template
  // arguments instead, such as "body.vpc.id".
  static constexpr auto kFields = std::tuple{
      Field("ip_version", &R::IPVersion)
          .OneOf(models::kSubnetIPVersionValues)
          .Path("body.ip_version"),
      Field("ipv4_cidr_block", &R::IPV4CidrBlock),
      models::NameField(&R::Name).Path("body.name"),
      Field("network_acl", &R::NetworkACL),
      Field("public_gateway", &R::PublicGateway),
      Field("resource_group", &R::ResourceGroup),
      Field("total_ipv4_address_count", &R::TotalIPV4AddressCount),
      Field("vpc", &R::Vpc),
      Field("zone", &R::Zone),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchSubnetsIDBody> {
  using R = client::network::PatchSubnetsIDBody;
  // The name goes through the same models::NameField as on creation, so a change to that helper
  // affects both requests. Both also use the path "body.name".
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("network_acl", &R::NetworkACL),
      Field("public_gateway", &R::PublicGateway),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetSubnetsParams> {
  using R = client::network::GetSubnetsParams;
  // The dots belong to flat keys: "vpc.id" is a single parameter name, not an id inside a vpc
  // object as in the JSON bodies.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("network_acl.crn", &R::NetworkACLCrn),
      Field("network_acl.id", &R::NetworkACLID),
      Field("network_acl.name", &R::NetworkACLName),
      Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),
      Field("vpc.crn", &R::VpcCrn),
      Field("vpc.id", &R::VpcID),
      Field("vpc.name", &R::VpcName),
      Field("zone.name", &R::ZoneName),
  };
};

template <>
struct platform::json::RecordTraits<client::network::SubnetIDParams> {
  using R = client::network::SubnetIDParams;
  // The braces are part of the key and have to match the placeholder in the operation's path. With
  // SubnetID "s1", /subnets/{subnet_id}/network_acl becomes /subnets/s1/network_acl.
  static constexpr auto kFields = std::tuple{Field("{subnet_id}", &R::SubnetID)};
};

// A partial specialisation over B, so another kind of attachment needs only its own body type and
// no further table.
template <class B>
struct platform::json::RecordTraits<client::network::SubnetAttachmentParams<B>> {
  using R = client::network::SubnetAttachmentParams<B>;
  // The form of the key tells the parts of the request apart: "body" is the payload, a name in
  // braces belongs to the path, and the bare names of the list filters are neither.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::RequestBody),
      Field("{subnet_id}", &R::SubnetID),
  };
};

namespace client::network {

using PostSubnetsParams = BodyParams<PostSubnetsBody>;
using GetSubnetsIDParams = IDParams;
using PatchSubnetsIDParams = BodyIDParams<PatchSubnetsIDBody>;
using DeleteSubnetsIDParams = IDParams;
using GetSubnetsSubnetIDNetworkACLParams = SubnetIDParams;
using PutSubnetsSubnetIDNetworkACLParams = SubnetAttachmentParams<PutSubnetsSubnetIDNetworkACLBody>;
using GetSubnetsSubnetIDPublicGatewayParams = SubnetIDParams;
using PutSubnetsSubnetIDPublicGatewayParams =
    SubnetAttachmentParams<PutSubnetsSubnetIDPublicGatewayBody>;
using DeleteSubnetsSubnetIDPublicGatewayParams = SubnetIDParams;

using GetSubnetsOK = Decoded<GetSubnetsOKBody>;
using GetSubnetsInternalServerError = ErrorRecord;
using PostSubnetsCreated = Decoded<models::Subnet>;
using PostSubnetsBadRequest = ErrorRecord;
using PostSubnetsInternalServerError = ErrorRecord;
using GetSubnetsIDOK = Decoded<models::Subnet>;
using GetSubnetsIDNotFound = ErrorRecord;
using GetSubnetsIDInternalServerError = ErrorRecord;
using PatchSubnetsIDOK = Decoded<models::Subnet>;
using PatchSubnetsIDBadRequest = ErrorRecord;
using PatchSubnetsIDNotFound = ErrorRecord;
using PatchSubnetsIDInternalServerError = ErrorRecord;
using DeleteSubnetsIDNoContent = NoContentDocument;
using DeleteSubnetsIDBadRequest = ErrorRecord;
using DeleteSubnetsIDNotFound = ErrorRecord;
using DeleteSubnetsIDInternalServerError = ErrorRecord;
using GetSubnetsSubnetIDNetworkACLOK = Decoded<models::NetworkACL>;
using GetSubnetsSubnetIDNetworkACLNotFound = ErrorRecord;
using GetSubnetsSubnetIDNetworkACLInternalServerError = ErrorRecord;
using PutSubnetsSubnetIDNetworkACLCreated = Decoded<models::NetworkACL>;
using PutSubnetsSubnetIDNetworkACLBadRequest = ErrorRecord;
using PutSubnetsSubnetIDNetworkACLInternalServerError = ErrorRecord;
using GetSubnetsSubnetIDPublicGatewayOK = Decoded<models::PublicGateway>;
using GetSubnetsSubnetIDPublicGatewayNotFound = ErrorRecord;
using GetSubnetsSubnetIDPublicGatewayInternalServerError = ErrorRecord;
using PutSubnetsSubnetIDPublicGatewayCreated = Decoded<models::PublicGateway>;
using PutSubnetsSubnetIDPublicGatewayBadRequest = ErrorRecord;
using PutSubnetsSubnetIDPublicGatewayInternalServerError = ErrorRecord;
using DeleteSubnetsSubnetIDPublicGatewayNoContent = NoContentDocument;
using DeleteSubnetsSubnetIDPublicGatewayNotFound = ErrorRecord;
using DeleteSubnetsSubnetIDPublicGatewayInternalServerError = ErrorRecord;

// This placeholder is {id}, used with the shared IDParams and BodyIDParams. The two paths below
// say {subnet_id} and go with the types defined here, so parameter types cannot be swapped between
// them.
inline constexpr std::string_view kSubnetPath = "/subnets/{id}";
inline constexpr std::string_view kSubnetNetworkACLPath = "/subnets/{subnet_id}/network_acl";
// Shared by GET, PUT and DELETE. The network ACL path has no DELETE operation here, so an ACL can
// be replaced but not detached.
inline constexpr std::string_view kSubnetPublicGatewayPath = "/subnets/{subnet_id}/public_gateway";

// The template arguments fix the parameter and result types, and the value holds the rest of the
// call's description. Designated initialisers must follow the declaration order of Operation's
// members, so keep this order when adding an entry.
inline constexpr Operation<GetSubnetsParams, GetSubnetsOK> kGetSubnets{.name = "GetSubnets",
                                                                       .method = Method::kGet,
                                                                       .path = "/subnets",
                                                                       .success = 200,
                                                                       .errors = {500}};
// Has the same path as the list call and differs by method. Success is 201 and yields the created
// subnet.
inline constexpr Operation<PostSubnetsParams, PostSubnetsCreated> kPostSubnets{
    .name = "PostSubnets",
    .method = Method::kPost,
    .path = "/subnets",
    .success = 201,
    .errors = {400, 500}};
inline constexpr Operation<GetSubnetsIDParams, GetSubnetsIDOK> kGetSubnetsID{.name = "GetSubnetsID",
                                                                             .method = Method::kGet,
                                                                             .path = kSubnetPath,
                                                                             .success = 200,
                                                                             .errors = {404, 500}};
inline constexpr Operation<PatchSubnetsIDParams, PatchSubnetsIDOK> kPatchSubnetsID{
    .name = "PatchSubnetsID",
    .method = Method::kPatch,
    .path = kSubnetPath,
    .success = 200,
    .errors = {400, 404, 500}};
// The result type is NoContentDocument, matching status 204, so there is no decoded subnet to read
// afterwards.
inline constexpr Operation<DeleteSubnetsIDParams, DeleteSubnetsIDNoContent> kDeleteSubnetsID{
    .name = "DeleteSubnetsID",
    .method = Method::kDelete,
    .path = kSubnetPath,
    .success = 204,
    .errors = {400, 404, 500}};
inline constexpr Operation<GetSubnetsSubnetIDNetworkACLParams, GetSubnetsSubnetIDNetworkACLOK>
    kGetSubnetsSubnetIDNetworkACL{.name = "GetSubnetsSubnetIDNetworkACL",
                                  .method = Method::kGet,
                                  .path = kSubnetNetworkACLPath,
                                  .success = 200,
                                  .errors = {404, 500}};
// The request carries just an ID, yet the answer decodes to a whole NetworkACL. Success is 201,
// not 200, even though an existing attachment is replaced, and unlike the GET on this path the
// error list has no 404.
inline constexpr Operation<PutSubnetsSubnetIDNetworkACLParams, PutSubnetsSubnetIDNetworkACLCreated>
    kPutSubnetsSubnetIDNetworkACL{.name = "PutSubnetsSubnetIDNetworkACL",
                                  .method = Method::kPut,
                                  .path = kSubnetNetworkACLPath,
                                  .success = 201,
                                  .errors = {400, 500}};
// The aliases for 404 and 500 are both ErrorRecord, so the type of an error does not reveal which
// status it came from.
inline constexpr Operation<GetSubnetsSubnetIDPublicGatewayParams, GetSubnetsSubnetIDPublicGatewayOK>
    kGetSubnetsSubnetIDPublicGateway{.name = "GetSubnetsSubnetIDPublicGateway",
                                     .method = Method::kGet,
                                     .path = kSubnetPublicGatewayPath,
                                     .success = 200,
                                     .errors = {404, 500}};
inline constexpr Operation<PutSubnetsSubnetIDPublicGatewayParams,
                           PutSubnetsSubnetIDPublicGatewayCreated>
    kPutSubnetsSubnetIDPublicGateway{.name = "PutSubnetsSubnetIDPublicGateway",
                                     .method = Method::kPut,
                                     .path = kSubnetPublicGatewayPath,
                                     .success = 201,
                                     .errors = {400, 500}};
// Takes the subnet's ID alone, as the path leads to the gateway through its subnet. Unlike
// deletion of a subnet, no 400 is listed.
inline constexpr Operation<DeleteSubnetsSubnetIDPublicGatewayParams,
                           DeleteSubnetsSubnetIDPublicGatewayNoContent>
    kDeleteSubnetsSubnetIDPublicGateway{.name = "DeleteSubnetsSubnetIDPublicGateway",
                                        .method = Method::kDelete,
                                        .path = kSubnetPublicGatewayPath,
                                        .success = 204,
                                        .errors = {404, 500}};

}  // namespace client::network
