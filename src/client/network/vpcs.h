// VPC operations: list page by page, create, show, rename and delete VPCs; the address prefixes
// of a VPC; its default network ACL and default security group.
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
#include "models/address_prefix.h"
#include "models/network_acl.h"
#include "models/security_group.h"
#include "models/vpc.h"

namespace client::network {

using GetVpcsOKBodyFirst = RequiredLink<"getVpcsOK.first.href">;
using GetVpcsOKBodyNext = RequiredLink<"getVpcsOK.next.href">;

// One page of VPCs. Each link can be missing on its own, so a page without Next is a valid value
// of this type.
struct GetVpcsOKBody {
  std::optional<GetVpcsOKBodyFirst> First;
  // Starts at 0, below the declared minimum of 1, so a default-built record does not meet its own
  // field rules until Limit is set.
  std::int64_t Limit = 0;
  std::optional<GetVpcsOKBodyNext> Next;
  // Empty means that the answer gave no total; 0 is a real total and passes Minimum(0).
  std::optional<std::int64_t> TotalCount;
  // Three cases need separate handling: no list at all, a list with no elements, and a list in
  // which an element is null.
  std::optional<std::vector<std::optional<models::Vpc>>> Vpcs;
};

// Every address prefix of the VPC in one answer.
struct GetVpcsVpcIDAddressPrefixesOKBody {
  // Has neither links nor a limit, so there is no next page to ask for. The list and its elements
  // can still be empty optionals and need checking before use.
  std::optional<std::vector<std::optional<models::AddressPrefix>>> AddressPrefixes;
};

using PostVpcsParamsBodyDefaultNetworkACL =
    CrnIDNameRef<"body.default_network_acl.id", "body.default_network_acl.name">;
using PostVpcsParamsBodyResourceGroup = IDRef<"body.resource_group.id">;

// The default network ACL and the resource group are named by reference and may each be left out.
struct PostVpcsBody {
  std::optional<PostVpcsParamsBodyDefaultNetworkACL> DefaultNetworkACL;
  bool IsDefault = false;  // false is never sent
  std::string Name;
  std::optional<PostVpcsParamsBodyResourceGroup> ResourceGroup;
};

using PatchVpcsIDBody = NameBody<"body.name">;

using PostVpcsVpcIDAddressPrefixesParamsBodyZone = NameRef<"AddressPoolPrefixTemplate.zone.name">;

// Cidr and Name are plain strings, so leaving one unset is the same as giving empty text. Only
// Zone can be told apart as absent.
struct PostVpcsVpcIDAddressPrefixesBody {
  std::string Cidr;
  std::string Name;
  std::optional<PostVpcsVpcIDAddressPrefixesParamsBodyZone> Zone;
};

// Has no zone, unlike the record for creation, so a prefix cannot be moved to another zone through
// this operation.
struct PatchVpcsVpcIDAddressPrefixesIDBody {
  std::string Cidr;
  std::string Name;
};

// The network ACL that becomes the VPC's default, under a key of its own ("identifier", not the
// "id" of the subnet attachments).
struct PutVpcsVpcIDDefaultNetworkACLBody {
  std::string Identifier;
};

// Parameters for calls addressed by the VPC alone: listing its prefixes, and reading its default
// network ACL or default security group.
struct VpcIDParams {
  std::string VpcID;
};

// A resource below a VPC.
struct VpcChildParams {
  // The ID of the child, not of the VPC. It comes first although the path puts the VPC first, and
  // both members are strings, so swapped positional values would still compile. For prefix "p1" in
  // VPC "v1", write {"p1", "v1"}.
  std::string ID;
  std::string VpcID;
};

// Creation has no prefix ID to pass; the new prefix is placed under VpcID, and its ID can be read
// from the answer.
struct PostVpcsVpcIDAddressPrefixesParams {
  PostVpcsVpcIDAddressPrefixesBody AddressPoolPrefixTemplate;
  std::string VpcID;
};

// Adds a body to the pair of IDs found in VpcChildParams, in the same order: the prefix first,
// then the VPC.
struct PatchVpcsVpcIDAddressPrefixesIDParams {
  PatchVpcsVpcIDAddressPrefixesIDBody AddressPoolPrefixPatch;
  std::string ID;
  std::string VpcID;
};

// VpcID selects the VPC to change, while the ACL to use travels inside Body. Both are strings
// underneath, but the wrapper type keeps them from being swapped by accident.
struct PutVpcsVpcIDDefaultNetworkACLParams {
  PutVpcsVpcIDDefaultNetworkACLBody Body;
  std::string VpcID;
};

}  // namespace client::network

// These tables stand outside client::network because a specialisation must be declared in a
// namespace enclosing the template's own. They come before the aliases so that no earlier use
// instantiates the trait without them.
template <>
struct platform::json::RecordTraits<client::network::GetVpcsOKBody> {
  using R = client::network::GetVpcsOKBody;
  // The limit is bounded by 1 and 100, so 0 and 101 both break the rule. Of the five entries, only
  // vpcs is marked Required().
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getVpcsOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getVpcsOK.total_count"),
      Field("vpcs", &R::Vpcs).Always().Required().Path("getVpcsOK.vpcs"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetVpcsVpcIDAddressPrefixesOKBody> {
  using R = client::network::GetVpcsVpcIDAddressPrefixesOKBody;
  // Always() without Required(), unlike the vpcs list above, so the table does not demand that the
  // list be present.
  static constexpr auto kFields = std::tuple{
      Field("address_prefixes", &R::AddressPrefixes).Always(),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostVpcsBody> {
  using R = client::network::PostVpcsBody;
  // The is_default entry has no Always(), in keeping with the note on the member that false is not
  // sent. Adding it could change what goes out for callers who never touch IsDefault.
  static constexpr auto kFields = std::tuple{
      Field("default_network_acl", &R::DefaultNetworkACL),
      Field("is_default", &R::IsDefault),
      models::NameField(&R::Name).Path("body.name"),
      Field("resource_group", &R::ResourceGroup),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostVpcsVpcIDAddressPrefixesBody> {
  using R = client::network::PostVpcsVpcIDAddressPrefixesBody;
  // The path starts with the name of the parameter that holds the body, not with "body". It agrees
  // with the zone reference, whose path is "AddressPoolPrefixTemplate.zone.name"; keep the two
  // alike when renaming.
  static constexpr auto kFields = std::tuple{
      Field("cidr", &R::Cidr),
      models::NameField(&R::Name).Path("AddressPoolPrefixTemplate.name"),
      Field("zone", &R::Zone),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchVpcsVpcIDAddressPrefixesIDBody> {
  using R = client::network::PatchVpcsVpcIDAddressPrefixesIDBody;
  // Uses the prefix "AddressPoolPrefixPatch", so a path found here can be told from the one for
  // creation.
  static constexpr auto kFields = std::tuple{
      Field("cidr", &R::Cidr),
      models::NameField(&R::Name).Path("AddressPoolPrefixPatch.name"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PutVpcsVpcIDDefaultNetworkACLBody> {
  using R = client::network::PutVpcsVpcIDDefaultNetworkACLBody;
  // The ACL has to be given as a UUID, since the entry sets that format; a name or CRN does not
  // fit it.
  static constexpr auto kFields = std::tuple{
      Field("identifier", &R::Identifier).Format(models::kFormatUUID).Path("body.identifier"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::VpcIDParams> {
  using R = client::network::VpcIDParams;
  // A tuple with a single entry. The key with its braces is the text that stands in the paths
  // below, so change both together.
  static constexpr auto kFields = std::tuple{Field("{vpc_id}", &R::VpcID)};
};

template <>
struct platform::json::RecordTraits<client::network::VpcChildParams> {
  using R = client::network::VpcChildParams;
  // Entries are matched to placeholders by key, so their order here does not have to follow the
  // path, where {vpc_id} comes first.
  static constexpr auto kFields = std::tuple{
      Field("{id}", &R::ID),
      Field("{vpc_id}", &R::VpcID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostVpcsVpcIDAddressPrefixesParams> {
  using R = client::network::PostVpcsVpcIDAddressPrefixesParams;
  // The key is "body" whatever the member is called; the member's longer name does not appear as a
  // key.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::AddressPoolPrefixTemplate),
      Field("{vpc_id}", &R::VpcID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchVpcsVpcIDAddressPrefixesIDParams> {
  using R = client::network::PatchVpcsVpcIDAddressPrefixesIDParams;
  // Three entries supply the two placeholders and the payload of a single PATCH call. Leaving out
  // an ID entry would leave its placeholder in the path without a value.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::AddressPoolPrefixPatch),
      Field("{id}", &R::ID),
      Field("{vpc_id}", &R::VpcID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PutVpcsVpcIDDefaultNetworkACLParams> {
  using R = client::network::PutVpcsVpcIDDefaultNetworkACLParams;
  // The payload's own key, "identifier", is declared in the table of the body type, so this table
  // only says which member is the payload.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{vpc_id}", &R::VpcID),
  };
};

namespace client::network {

using GetVpcsParams = ResourceGroupPageParams;
using PostVpcsParams = BodyParams<PostVpcsBody>;
using GetVpcsIDParams = IDParams;
using PatchVpcsIDParams = BodyIDParams<PatchVpcsIDBody>;
using DeleteVpcsIDParams = IDParams;
using GetVpcsVpcIDAddressPrefixesParams = VpcIDParams;
using GetVpcsVpcIDAddressPrefixesIDParams = VpcChildParams;
using DeleteVpcsVpcIDAddressPrefixesIDParams = VpcChildParams;
using GetVpcsVpcIDDefaultNetworkACLParams = VpcIDParams;
using GetVpcsVpcIDDefaultSecurityGroupParams = VpcIDParams;

using GetVpcsOK = Decoded<GetVpcsOKBody>;
using GetVpcsInternalServerError = ErrorRecord;
using PostVpcsCreated = Decoded<models::Vpc>;
using PostVpcsBadRequest = ErrorRecord;
using PostVpcsInternalServerError = ErrorRecord;
using GetVpcsIDOK = Decoded<models::Vpc>;
using GetVpcsIDNotFound = ErrorRecord;
using GetVpcsIDInternalServerError = ErrorRecord;
using PatchVpcsIDOK = Decoded<models::Vpc>;
using PatchVpcsIDBadRequest = ErrorRecord;
using PatchVpcsIDNotFound = ErrorRecord;
using PatchVpcsIDInternalServerError = ErrorRecord;
using DeleteVpcsIDNoContent = NoContentDocument;
using DeleteVpcsIDBadRequest = ErrorRecord;
using DeleteVpcsIDNotFound = ErrorRecord;
using DeleteVpcsIDInternalServerError = ErrorRecord;
using GetVpcsVpcIDAddressPrefixesOK = Decoded<GetVpcsVpcIDAddressPrefixesOKBody>;
using GetVpcsVpcIDAddressPrefixesNotFound = ErrorRecord;
using PostVpcsVpcIDAddressPrefixesCreated = Decoded<models::AddressPrefix>;
using PostVpcsVpcIDAddressPrefixesBadRequest = ErrorRecord;
using PostVpcsVpcIDAddressPrefixesGatewayTimeout = ErrorRecord;
using GetVpcsVpcIDAddressPrefixesIDOK = Decoded<models::AddressPrefix>;
using GetVpcsVpcIDAddressPrefixesIDNotFound = ErrorRecord;
using PatchVpcsVpcIDAddressPrefixesIDOK = Decoded<models::AddressPrefix>;
using PatchVpcsVpcIDAddressPrefixesIDBadRequest = ErrorRecord;
using PatchVpcsVpcIDAddressPrefixesIDNotFound = ErrorRecord;
using DeleteVpcsVpcIDAddressPrefixesIDNoContent = EmptyNoContent;
using DeleteVpcsVpcIDAddressPrefixesIDNotFound = ErrorRecord;
using GetVpcsVpcIDDefaultNetworkACLOK = Decoded<models::NetworkACL>;
using GetVpcsVpcIDDefaultNetworkACLNotFound = ErrorRecord;
using GetVpcsVpcIDDefaultNetworkACLInternalServerError = ErrorRecord;
using PutVpcsVpcIDDefaultNetworkACLCreated = Decoded<models::NetworkACL>;
using PutVpcsVpcIDDefaultNetworkACLBadRequest = ErrorRecord;
using PutVpcsVpcIDDefaultNetworkACLInternalServerError = ErrorRecord;
using GetVpcsVpcIDDefaultSecurityGroupOK = Decoded<models::DefaultSecurityGroup>;
using GetVpcsVpcIDDefaultSecurityGroupNotFound = ErrorRecord;

// Here {id} is the VPC itself. In kAddressPrefixPath the same placeholder stands for the address
// prefix and the VPC is {vpc_id}, so check which path an operation uses before filling in ID.
inline constexpr std::string_view kVpcPath = "/vpcs/{id}";
inline constexpr std::string_view kAddressPrefixesPath = "/vpcs/{vpc_id}/address_prefixes";
// With VpcID "v1" and ID "p1" this becomes /vpcs/v1/address_prefixes/p1.
inline constexpr std::string_view kAddressPrefixPath = "/vpcs/{vpc_id}/address_prefixes/{id}";
inline constexpr std::string_view kDefaultNetworkACLPath = "/vpcs/{vpc_id}/default_network_acl";

// The parameters are the shared ResourceGroupPageParams, so this list has no filter record of its
// own as the subnet list does. A change to that shared type reaches this call.
inline constexpr Operation<GetVpcsParams, GetVpcsOK> kGetVpcs{
    .name = "GetVpcs", .method = Method::kGet, .path = "/vpcs", .success = 200, .errors = {500}};
// Shares its path with the list and is told apart by the method. A 201 answer decodes to the
// created VPC.
inline constexpr Operation<PostVpcsParams, PostVpcsCreated> kPostVpcs{.name = "PostVpcs",
                                                                      .method = Method::kPost,
                                                                      .path = "/vpcs",
                                                                      .success = 201,
                                                                      .errors = {400, 500}};
inline constexpr Operation<GetVpcsIDParams, GetVpcsIDOK> kGetVpcsID{.name = "GetVpcsID",
                                                                    .method = Method::kGet,
                                                                    .path = kVpcPath,
                                                                    .success = 200,
                                                                    .errors = {404, 500}};
// The only body member is a name, so this call renames a VPC and changes nothing else. It answers
// 200 with the VPC.
inline constexpr Operation<PatchVpcsIDParams, PatchVpcsIDOK> kPatchVpcsID{
    .name = "PatchVpcsID",
    .method = Method::kPatch,
    .path = kVpcPath,
    .success = 200,
    .errors = {400, 404, 500}};
// Lists 400 as well as 404, though it sends no body, so callers should be ready for a refusal that
// is not about a missing VPC.
inline constexpr Operation<DeleteVpcsIDParams, DeleteVpcsIDNoContent> kDeleteVpcsID{
    .name = "DeleteVpcsID",
    .method = Method::kDelete,
    .path = kVpcPath,
    .success = 204,
    .errors = {400, 404, 500}};
// Lists 404 as its single error status; the operations on address prefixes declare no 500, unlike
// those on the VPC itself.
inline constexpr Operation<GetVpcsVpcIDAddressPrefixesParams, GetVpcsVpcIDAddressPrefixesOK>
    kGetVpcsVpcIDAddressPrefixes{.name = "GetVpcsVpcIDAddressPrefixes",
                                 .method = Method::kGet,
                                 .path = kAddressPrefixesPath,
                                 .success = 200,
                                 .errors = {404}};
// The one operation here that lists 504, so a gateway timeout arrives as an ErrorRecord. After a
// timeout the caller cannot tell from the status whether the prefix was created, so list the
// prefixes before trying again.
inline constexpr Operation<PostVpcsVpcIDAddressPrefixesParams, PostVpcsVpcIDAddressPrefixesCreated>
    kPostVpcsVpcIDAddressPrefixes{.name = "PostVpcsVpcIDAddressPrefixes",
                                  .method = Method::kPost,
                                  .path = kAddressPrefixesPath,
                                  .success = 201,
                                  .errors = {400, 504}};
inline constexpr Operation<GetVpcsVpcIDAddressPrefixesIDParams, GetVpcsVpcIDAddressPrefixesIDOK>
    kGetVpcsVpcIDAddressPrefixesID{.name = "GetVpcsVpcIDAddressPrefixesID",
                                   .method = Method::kGet,
                                   .path = kAddressPrefixPath,
                                   .success = 200,
                                   .errors = {404}};
// Lists 400 besides 404 because it carries a body that can be rejected, which the GET on this path
// does not.
inline constexpr Operation<PatchVpcsVpcIDAddressPrefixesIDParams, PatchVpcsVpcIDAddressPrefixesIDOK>
    kPatchVpcsVpcIDAddressPrefixesID{.name = "PatchVpcsVpcIDAddressPrefixesID",
                                     .method = Method::kPatch,
                                     .path = kAddressPrefixPath,
                                     .success = 200,
                                     .errors = {400, 404}};
// The result is EmptyNoContent, while deleting a VPC yields NoContentDocument. Both stand for a
// 204, but they are separate names, so code written for one result should not assume the other.
inline constexpr Operation<DeleteVpcsVpcIDAddressPrefixesIDParams,
                           DeleteVpcsVpcIDAddressPrefixesIDNoContent>
    kDeleteVpcsVpcIDAddressPrefixesID{.name = "DeleteVpcsVpcIDAddressPrefixesID",
                                      .method = Method::kDelete,
                                      .path = kAddressPrefixPath,
                                      .success = 204,
                                      .errors = {404}};
inline constexpr Operation<GetVpcsVpcIDDefaultNetworkACLParams, GetVpcsVpcIDDefaultNetworkACLOK>
    kGetVpcsVpcIDDefaultNetworkACL{.name = "GetVpcsVpcIDDefaultNetworkACL",
                                   .method = Method::kGet,
                                   .path = kDefaultNetworkACLPath,
                                   .success = 200,
                                   .errors = {404, 500}};
// Replaces the default and answers 201 with the full ACL, although the request holds only its
// identifier. The error list has 400 and 500 but not 404, the reverse of the GET above on 400 and
// 404.
inline constexpr Operation<PutVpcsVpcIDDefaultNetworkACLParams,
                           PutVpcsVpcIDDefaultNetworkACLCreated>
    kPutVpcsVpcIDDefaultNetworkACL{.name = "PutVpcsVpcIDDefaultNetworkACL",
                                   .method = Method::kPut,
                                   .path = kDefaultNetworkACLPath,
                                   .success = 201,
                                   .errors = {400, 500}};
// Read only: no operation here sets the default security group. The path is written in place
// because no other operation uses it, and the result is models::DefaultSecurityGroup, a type of
// its own.
inline constexpr Operation<GetVpcsVpcIDDefaultSecurityGroupParams,
                           GetVpcsVpcIDDefaultSecurityGroupOK>
    kGetVpcsVpcIDDefaultSecurityGroup{.name = "GetVpcsVpcIDDefaultSecurityGroup",
                                      .method = Method::kGet,
                                      .path = "/vpcs/{vpc_id}/default_security_group",
                                      .success = 200,
                                      .errors = {404}};

}  // namespace client::network
