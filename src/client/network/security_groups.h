// Security group operations: the groups themselves (list page by page, create, show, rename,
// delete), their rules, and the network interfaces that are members of a group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/network/network_acls.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/network_interface.h"
#include "models/security_group.h"

namespace client::network {

using GetSecurityGroupsOKBodyFirst = RequiredLink<"getSecurityGroupsOK.first.href">;
using GetSecurityGroupsOKBodyNext = RequiredLink<"getSecurityGroupsOK.next.href">;

// One page of groups, decoded by kGetSecurityGroups. It is the paged answer of this header: the
// rules and the member interfaces of a group come in records without links, limit or total.
struct GetSecurityGroupsOKBody {
  std::optional<GetSecurityGroupsOKBodyFirst> First;
  std::int64_t Limit = 0;
  std::optional<GetSecurityGroupsOKBodyNext> Next;
  // The outer optional is empty when there is no list, the inner one when an entry is null. A loop
  // over the groups has to check the list once and then test the entries one by one.
  std::optional<std::vector<std::optional<models::SecurityGroup>>> SecurityGroups;
  std::optional<std::int64_t> TotalCount;
};

// Every rule of the group in one answer.
struct GetSecurityGroupsSecurityGroupIDRulesOKBody {
  // There is no next link to follow, and the matching parameters, SecurityGroupIDParams, have no
  // limit or start to ask for a part of the rules.
  std::optional<std::vector<std::optional<models::SecurityGroupRule>>> Rules;
};

// Every member interface of the group in one answer.
struct GetSecurityGroupsSecurityGroupIDNetworkInterfacesOKBody {
  // Holds interfaces as models::ServerNetworkInterface, the same type that showing or adding a
  // single member returns, so code that handles one can handle the entries of this list.
  std::optional<std::vector<std::optional<models::ServerNetworkInterface>>> NetworkInterfaces;
};

using PostSecurityGroupsParamsBodyVpc = CrnIDNameRef<"body.vpc.id", "body.vpc.name">;

// Its rules are network ACL rule items.
struct PostSecurityGroupsBody {
  std::string Name;
  // The item type comes from network_acls.h and differs from the body that adds a rule to an
  // existing group. Here the bounds of code and type are texts and there is no Remote, so a rule
  // written for PostSecurityGroupsSecurityGroupIDRulesBody has to be rewritten by hand.
  std::optional<std::vector<std::optional<RulesItems0>>> Rules;
  // Has neither Always nor Required in the traits, unlike the VPC of a public gateway, so the key
  // is dropped when this is absent. The reference can name the VPC by CRN, ID or name.
  std::optional<PostSecurityGroupsParamsBodyVpc> Vpc;
};

using PatchSecurityGroupsIDBody = NameBody<"request body.name">;

// An IP address, a CIDR block or another security group.
struct SecurityGroupRuleBodyRemote {
  std::string Address;
  std::string CidrBlock;
  std::string Crn;
  std::string ID;
};

// "direction" and "protocol" are required, so they are written even when absent (as null); code
// and type are optional numbers, so that 0 can be sent.
struct PostSecurityGroupsSecurityGroupIDRulesBody {
  // With Code set to 0 the JSON has "code": 0; with Code left empty it has no such key. The ports
  // are plain integers and cannot make this difference.
  std::optional<std::int64_t> Code;
  // Optional, although the field is required, so that a direction nobody set differs from an empty
  // text. An empty optional is written as null instead of vanishing. Protocol works in the same
  // way.
  std::optional<std::string> Direction;
  // A plain string, since it may be left out: the traits give it a list of allowed values but do
  // not mark it Required.
  std::string IPVersion;
  std::int64_t PortMax = 0;
  std::int64_t PortMin = 0;
  std::optional<std::string> Protocol;
  std::optional<SecurityGroupRuleBodyRemote> Remote;
  std::optional<std::int64_t> Type;
};

// Every field is left out when empty: an update cannot send 0 or an empty text.
struct PatchSecurityGroupsSecurityGroupIDRulesIDBody {
  // Here 0 means "do not send". An update with Code 0 and PortMin 22 carries "port_min": 22 and no
  // "code", exactly like one where Code was never touched. This differs from creation, where the
  // same member is an optional.
  std::int64_t Code = 0;
  // A plain string, while creation uses an optional. An update need not name the direction, so an
  // empty one drops the key and is not written as null.
  std::string Direction;
  std::string IPVersion;
  std::int64_t PortMax = 0;
  std::int64_t PortMin = 0;
  std::string Protocol;
  // Shares its type with creation. As an optional it can be left out as a whole, so an update can
  // change the ports without mentioning the remote.
  std::optional<SecurityGroupRuleBodyRemote> Remote;
  std::int64_t Type = 0;
};

// Has the filters of the gateway list except the zone. The VPC can be given by CRN, ID or name
// through three separate members.
struct GetSecurityGroupsParams {
  std::optional<std::int32_t> Limit;
  std::string ResourceGroupID;
  std::string Start;
  std::string VpcCrn;
  std::string VpcID;
  std::string VpcName;
};

// Spelled out as a struct, where renaming an ACL or a gateway uses the BodyIDParams template. The
// member is called RequestBody here, so code written for the Body member of the rule records does
// not compile against it.
struct PatchSecurityGroupsIDParams {
  std::string ID;
  PatchSecurityGroupsIDBody RequestBody;
};

// Serves two lists, the rules and the member interfaces of a group, through two aliases further
// down. A limit or filter added here would appear on both.
struct SecurityGroupIDParams {
  std::string SecurityGroupID;
};

// A rule or member interface of a security group.
struct SecurityGroupChildParams {
  // What this identifies depends on the operation: a rule under /rules, an interface under
  // /network_interfaces. The type is the same for both, so the compiler does not notice an
  // interface ID passed to a rule operation.
  std::string ID;
  std::string SecurityGroupID;
};

struct PostSecurityGroupsSecurityGroupIDRulesParams {
  PostSecurityGroupsSecurityGroupIDRulesBody Body;
  std::string SecurityGroupID;
};

// The body type is the one for updates, with its rule that empty values are left out. The body of
// a creation is another type and cannot be put here by mistake.
struct PatchSecurityGroupsSecurityGroupIDRulesIDParams {
  PatchSecurityGroupsSecurityGroupIDRulesIDBody Body;
  std::string ID;
  std::string SecurityGroupID;
};

}  // namespace client::network

template <>
struct platform::json::RecordTraits<client::network::GetSecurityGroupsOKBody> {
  using R = client::network::GetSecurityGroupsOKBody;
  // A limit from 1 to 100 is in range, and a total may be 0 or more. The list is written as null
  // when it is absent, whereas the two links are dropped.
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getSecurityGroupsOK.limit"),
      Field("next", &R::Next),
      Field("security_groups", &R::SecurityGroups)
          .Always()
          .Required()
          .Path("getSecurityGroupsOK.security_groups"),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getSecurityGroupsOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetSecurityGroupsSecurityGroupIDRulesOKBody> {
  using R = client::network::GetSecurityGroupsSecurityGroupIDRulesOKBody;
  // A tuple with one entry, so that this record is described in the same form as the longer ones.
  // Because of Always, an absent list is written as "rules": null and not as an object without
  // keys.
  static constexpr auto kFields = std::tuple{
      Field("rules", &R::Rules)
          .Always()
          .Required()
          .Path("getSecurityGroupsSecurityGroupIdRulesOK.rules"),
  };
};

template <>
struct platform::json::RecordTraits<
    client::network::GetSecurityGroupsSecurityGroupIDNetworkInterfacesOKBody> {
  using R = client::network::GetSecurityGroupsSecurityGroupIDNetworkInterfacesOKBody;
  // The text given to Path starts with the name of this answer, which tells the field apart from
  // lists in other answers. It has to be changed by hand if the key changes.
  static constexpr auto kFields = std::tuple{
      Field("network_interfaces", &R::NetworkInterfaces)
          .Always()
          .Required()
          .Path("getSecurityGroupsSecurityGroupIdNetworkInterfacesOK.network_interfaces"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostSecurityGroupsBody> {
  using R = client::network::PostSecurityGroupsBody;
  // The name is a plain Field with no Path, where PostNetworkAclsBody takes its entry from
  // models::NameField. What that helper attaches to a name is therefore not attached to the name
  // of a new group.
  static constexpr auto kFields = std::tuple{
      Field("name", &R::Name),
      Field("rules", &R::Rules),
      Field("vpc", &R::Vpc),
  };
};

template <>
struct platform::json::RecordTraits<client::network::SecurityGroupRuleBodyRemote> {
  using R = client::network::SecurityGroupRuleBodyRemote;
  // The place "body.remote.id" holds for creating and for updating a rule, because both bodies
  // keep the remote under the same key. That lets the two requests share this record.
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      Field("cidr_block", &R::CidrBlock),
      Field("crn", &R::Crn),
      models::IDField(&R::ID).Path("body.remote.id"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostSecurityGroupsSecurityGroupIDRulesBody> {
  using R = client::network::PostSecurityGroupsSecurityGroupIDRulesBody;
  // Always and Required concern whether a value is there, OneOf which values may stand there.
  // "direction" and "protocol" have all three, "ip_version" just the last, so a rule may come
  // without an IP version but not with one outside the list.
  static constexpr auto kFields = std::tuple{
      Field("code", &R::Code),
      Field("direction", &R::Direction)
          .Always()
          .Required()
          .OneOf(models::kDirectionValues)
          .Path("body.direction"),
      Field("ip_version", &R::IPVersion).OneOf(models::kIPVersionValues).Path("body.ip_version"),
      Field("port_max", &R::PortMax),
      Field("port_min", &R::PortMin),
      Field("protocol", &R::Protocol)
          .Always()
          .Required()
          .OneOf(models::kSecurityGroupRuleProtocolValues)
          .Path("body.protocol"),
      Field("remote", &R::Remote),
      Field("type", &R::Type),
  };
};

template <>
struct platform::json::RecordTraits<
    client::network::PatchSecurityGroupsSecurityGroupIDRulesIDBody> {
  using R = client::network::PatchSecurityGroupsSecurityGroupIDRulesIDBody;
  // Uses the same value lists as creation but without Always and Required. An update that changes
  // PortMax alone is then complete without a direction or protocol. Keep the OneOf lists of the
  // two records in step.
  static constexpr auto kFields = std::tuple{
      Field("code", &R::Code),
      Field("direction", &R::Direction).OneOf(models::kDirectionValues).Path("body.direction"),
      Field("ip_version", &R::IPVersion).OneOf(models::kIPVersionValues).Path("body.ip_version"),
      Field("port_max", &R::PortMax),
      Field("port_min", &R::PortMin),
      Field("protocol", &R::Protocol)
          .OneOf(models::kSecurityGroupRuleProtocolValues)
          .Path("body.protocol"),
      Field("remote", &R::Remote),
      Field("type", &R::Type),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetSecurityGroupsParams> {
  using R = client::network::GetSecurityGroupsParams;
  // The VPC and resource group keys contain a dot as part of the name, not as a step into another
  // record. With VpcName "prod" and Limit 50 the query has vpc.name=prod and limit=50.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),  Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),  Field("vpc.crn", &R::VpcCrn),
      Field("vpc.id", &R::VpcID), Field("vpc.name", &R::VpcName),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchSecurityGroupsIDParams> {
  using R = client::network::PatchSecurityGroupsIDParams;
  // The key is "body" although the member is called RequestBody: the key decides how the record is
  // used in the request, the member name is just for callers.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::RequestBody),
      Field("{id}", &R::ID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::SecurityGroupIDParams> {
  using R = client::network::SecurityGroupIDParams;
  // The placeholder is {security_group_id}, as in the two list paths and the path for new rules.
  // kSecurityGroupPath calls its placeholder {id} and cannot be filled from this record.
  static constexpr auto kFields = std::tuple{Field("{security_group_id}", &R::SecurityGroupID)};
};

template <>
struct platform::json::RecordTraits<client::network::SecurityGroupChildParams> {
  using R = client::network::SecurityGroupChildParams;
  // Both keys occur in kSecurityGroupRulePath and in kSecurityGroupInterfacePath. Renaming a
  // placeholder in one of the paths would break it for this record, while the other path would go
  // on working.
  static constexpr auto kFields = std::tuple{
      Field("{id}", &R::ID),
      Field("{security_group_id}", &R::SecurityGroupID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostSecurityGroupsSecurityGroupIDRulesParams> {
  using R = client::network::PostSecurityGroupsSecurityGroupIDRulesParams;
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{security_group_id}", &R::SecurityGroupID),
  };
};

template <>
struct platform::json::RecordTraits<
    client::network::PatchSecurityGroupsSecurityGroupIDRulesIDParams> {
  using R = client::network::PatchSecurityGroupsSecurityGroupIDRulesIDParams;
  // Combines the two placeholders of kSecurityGroupRulePath with a body. The ID of the rule
  // travels in the path; the body has no member for it, and the ID inside Remote is that of
  // another group.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{id}", &R::ID),
      Field("{security_group_id}", &R::SecurityGroupID),
  };
};

namespace client::network {

using PostSecurityGroupsSecurityGroupIDRulesParamsBodyRemote = SecurityGroupRuleBodyRemote;
using PatchSecurityGroupsSecurityGroupIDRulesIDParamsBodyRemote = SecurityGroupRuleBodyRemote;

using PostSecurityGroupsParams = BodyParams<PostSecurityGroupsBody>;
using GetSecurityGroupsIDParams = IDParams;
using DeleteSecurityGroupsIDParams = IDParams;
using GetSecurityGroupsSecurityGroupIDRulesParams = SecurityGroupIDParams;
using GetSecurityGroupsSecurityGroupIDRulesIDParams = SecurityGroupChildParams;
using DeleteSecurityGroupsSecurityGroupIDRulesIDParams = SecurityGroupChildParams;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams = SecurityGroupIDParams;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams = SecurityGroupChildParams;
using PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams = SecurityGroupChildParams;
using DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams = SecurityGroupChildParams;

using GetSecurityGroupsOK = Decoded<GetSecurityGroupsOKBody>;
using GetSecurityGroupsInternalServerError = ErrorRecord;
using PostSecurityGroupsCreated = Decoded<models::SecurityGroup>;
using PostSecurityGroupsBadRequest = ErrorRecord;
using PostSecurityGroupsInternalServerError = ErrorRecord;
using GetSecurityGroupsIDOK = Decoded<models::SecurityGroup>;
using GetSecurityGroupsIDNotFound = ErrorRecord;
using GetSecurityGroupsIDInternalServerError = ErrorRecord;
using PatchSecurityGroupsIDOK = Decoded<models::SecurityGroup>;
using PatchSecurityGroupsIDBadRequest = ErrorRecord;
using PatchSecurityGroupsIDInternalServerError = ErrorRecord;
using DeleteSecurityGroupsIDNoContent = NoContentDocument;
using DeleteSecurityGroupsIDNotFound = ErrorRecord;
using DeleteSecurityGroupsIDInternalServerError = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDRulesOK =
    Decoded<GetSecurityGroupsSecurityGroupIDRulesOKBody>;
using GetSecurityGroupsSecurityGroupIDRulesInternalServerError = ErrorRecord;
using PostSecurityGroupsSecurityGroupIDRulesCreated = Decoded<models::SecurityGroupRule>;
using PostSecurityGroupsSecurityGroupIDRulesBadRequest = ErrorRecord;
using PostSecurityGroupsSecurityGroupIDRulesInternalServerError = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDRulesIDOK = Decoded<models::SecurityGroupRule>;
using GetSecurityGroupsSecurityGroupIDRulesIDNotFound = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDRulesIDInternalServerError = ErrorRecord;
using PatchSecurityGroupsSecurityGroupIDRulesIDOK = Decoded<models::SecurityGroupRule>;
using PatchSecurityGroupsSecurityGroupIDRulesIDBadRequest = ErrorRecord;
using PatchSecurityGroupsSecurityGroupIDRulesIDInternalServerError = ErrorRecord;
using DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent = NoContentDocument;
using DeleteSecurityGroupsSecurityGroupIDRulesIDNotFound = ErrorRecord;
using DeleteSecurityGroupsSecurityGroupIDRulesIDInternalServerError = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK =
    Decoded<GetSecurityGroupsSecurityGroupIDNetworkInterfacesOKBody>;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesInternalServerError = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK =
    Decoded<models::ServerNetworkInterface>;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDNotFound = ErrorRecord;
using GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDInternalServerError = ErrorRecord;
using PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated =
    Decoded<models::ServerNetworkInterface>;
using PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDNotFound = ErrorRecord;
using PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDInternalServerError = ErrorRecord;
using DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent = NoContentDocument;
using DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNotFound = ErrorRecord;
using DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDInternalServerError = ErrorRecord;

// Here {id} is the group. In the paths for one rule or one interface {id} is that child, and the
// group moves to {security_group_id}.
inline constexpr std::string_view kSecurityGroupPath = "/security_groups/{id}";
inline constexpr std::string_view kSecurityGroupRulesPath =
    "/security_groups/{security_group_id}/rules";
inline constexpr std::string_view kSecurityGroupRulePath =
    "/security_groups/{security_group_id}/rules/{id}";
inline constexpr std::string_view kSecurityGroupInterfacesPath =
    "/security_groups/{security_group_id}/network_interfaces";
// Showing, adding and removing a member share this path and differ by method alone: GET, PUT and
// DELETE.
inline constexpr std::string_view kSecurityGroupInterfacePath =
    "/security_groups/{security_group_id}/network_interfaces/{id}";

// Success is decoded into a page, so a single call need not return all groups. The Start member of
// the parameters is there to ask for a later part.
inline constexpr Operation<GetSecurityGroupsParams, GetSecurityGroupsOK> kGetSecurityGroups{
    .name = "GetSecurityGroups",
    .method = Method::kGet,
    .path = "/security_groups",
    .success = 200,
    .errors = {500}};
// The rules of the new group can be sent in the same request through the Rules member, so no
// separate call per rule is needed.
inline constexpr Operation<PostSecurityGroupsParams, PostSecurityGroupsCreated> kPostSecurityGroups{
    .name = "PostSecurityGroups",
    .method = Method::kPost,
    .path = "/security_groups",
    .success = 201,
    .errors = {400, 500}};
inline constexpr Operation<GetSecurityGroupsIDParams, GetSecurityGroupsIDOK> kGetSecurityGroupsID{
    .name = "GetSecurityGroupsID",
    .method = Method::kGet,
    .path = kSecurityGroupPath,
    .success = 200,
    .errors = {404, 500}};
// The body is a NameBody, so a rename cannot touch the rules or members of the group. They have
// operations of their own below.
inline constexpr Operation<PatchSecurityGroupsIDParams, PatchSecurityGroupsIDOK>
    kPatchSecurityGroupsID{.name = "PatchSecurityGroupsID",
                           .method = Method::kPatch,
                           .path = kSecurityGroupPath,
                           .success = 200,
                           .errors = {400, 500}};
inline constexpr Operation<DeleteSecurityGroupsIDParams, DeleteSecurityGroupsIDNoContent>
    kDeleteSecurityGroupsID{.name = "DeleteSecurityGroupsID",
                            .method = Method::kDelete,
                            .path = kSecurityGroupPath,
                            .success = 204,
                            .errors = {404, 500}};
// Answers with the rules in one record and takes just the group ID. Code modelled on the paged
// rule list of an ACL needs no loop over pages here.
inline constexpr Operation<GetSecurityGroupsSecurityGroupIDRulesParams,
                           GetSecurityGroupsSecurityGroupIDRulesOK>
    kGetSecurityGroupsSecurityGroupIDRules{.name = "GetSecurityGroupsSecurityGroupIDRules",
                                           .method = Method::kGet,
                                           .path = kSecurityGroupRulesPath,
                                           .success = 200,
                                           .errors = {500}};
// Adds one rule to the group named in the path. 400 is listed because the request has a body that
// can be refused; the operations here without a body do not list it.
inline constexpr Operation<PostSecurityGroupsSecurityGroupIDRulesParams,
                           PostSecurityGroupsSecurityGroupIDRulesCreated>
    kPostSecurityGroupsSecurityGroupIDRules{.name = "PostSecurityGroupsSecurityGroupIDRules",
                                            .method = Method::kPost,
                                            .path = kSecurityGroupRulesPath,
                                            .success = 201,
                                            .errors = {400, 500}};
inline constexpr Operation<GetSecurityGroupsSecurityGroupIDRulesIDParams,
                           GetSecurityGroupsSecurityGroupIDRulesIDOK>
    kGetSecurityGroupsSecurityGroupIDRulesID{.name = "GetSecurityGroupsSecurityGroupIDRulesID",
                                             .method = Method::kGet,
                                             .path = kSecurityGroupRulePath,
                                             .success = 200,
                                             .errors = {404, 500}};
// Sends the update body, so a code, type or port of 0 does not reach the service through this
// call.
inline constexpr Operation<PatchSecurityGroupsSecurityGroupIDRulesIDParams,
                           PatchSecurityGroupsSecurityGroupIDRulesIDOK>
    kPatchSecurityGroupsSecurityGroupIDRulesID{.name = "PatchSecurityGroupsSecurityGroupIDRulesID",
                                               .method = Method::kPatch,
                                               .path = kSecurityGroupRulePath,
                                               .success = 200,
                                               .errors = {400, 500}};
// The path holds the group and the rule, so knowing the ID of a rule is not enough to delete it;
// SecurityGroupID has to be filled as well.
inline constexpr Operation<DeleteSecurityGroupsSecurityGroupIDRulesIDParams,
                           DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent>
    kDeleteSecurityGroupsSecurityGroupIDRulesID{
        .name = "DeleteSecurityGroupsSecurityGroupIDRulesID",
        .method = Method::kDelete,
        .path = kSecurityGroupRulePath,
        .success = 204,
        .errors = {404, 500}};
inline constexpr Operation<GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams,
                           GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK>
    kGetSecurityGroupsSecurityGroupIDNetworkInterfaces{
        .name = "GetSecurityGroupsSecurityGroupIDNetworkInterfaces",
        .method = Method::kGet,
        .path = kSecurityGroupInterfacesPath,
        .success = 200,
        .errors = {500}};
// Returns the interface as it is seen through the group, so a 404 can concern the group or the
// interface. Both cases arrive as an ErrorRecord.
inline constexpr Operation<GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams,
                           GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK>
    kGetSecurityGroupsSecurityGroupIDNetworkInterfacesID{
        .name = "GetSecurityGroupsSecurityGroupIDNetworkInterfacesID",
        .method = Method::kGet,
        .path = kSecurityGroupInterfacePath,
        .success = 200,
        .errors = {404, 500}};
// Adds the interface to the group: the path says it all, no body is sent.
inline constexpr Operation<PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams,
                           PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated>
    kPutSecurityGroupsSecurityGroupIDNetworkInterfacesID{
        .name = "PutSecurityGroupsSecurityGroupIDNetworkInterfacesID",
        .method = Method::kPut,
        .path = kSecurityGroupInterfacePath,
        .success = 201,
        .errors = {404, 500}};
// Undoes the PUT above: the same path and the same two IDs, with 204 and no content as the result.
// The path addresses the interface as a member of this group.
inline constexpr Operation<DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams,
                           DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent>
    kDeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID{
        .name = "DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID",
        .method = Method::kDelete,
        .path = kSecurityGroupInterfacePath,
        .success = 204,
        .errors = {404, 500}};

}  // namespace client::network
