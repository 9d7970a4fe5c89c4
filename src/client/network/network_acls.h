// Network ACL operations: list page by page, create, show, rename and delete network ACLs, and
// the same for the rules of one ACL.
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

namespace client::network {

// The groups add up to 8 + 4 + 4 + 4 + 12 = 32 hex digits with 4 hyphens between them, so a match
// is 36 characters long. The anchors ^ and $ refuse an ID with other text around it, and both
// letter cases are accepted. The constant stands ahead of the records because the traits of
// NetworkACLRuleBodyBefore refer to it further down.
inline constexpr std::string_view kRuleIDPattern =
    "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$";

using GetNetworkAclsOKBodyFirst = RequiredLink<"getNetworkAclsOK.first.href">;
using GetNetworkAclsOKBodyNext = RequiredLink<"getNetworkAclsOK.next.href">;

// One page of ACLs, the decoded answer of kGetNetworkAcls. A new member is not read from the JSON
// by being declared here: it also needs an entry in the kFields tuple of the matching RecordTraits
// specialization, which ties keys to members.
struct GetNetworkAclsOKBody {
  std::optional<GetNetworkAclsOKBodyFirst> First;
  // A plain integer, so a limit that was never set looks the same as 0. The traits declare 1 as
  // the minimum and 100 as the maximum, which puts 101 out of range.
  std::int64_t Limit = 0;
  // Two levels can be empty. The outer optional tells an absent list from a list with no ACLs, and
  // the inner one lets a single entry be null. Test both before dereferencing, since reading
  // through an empty optional is undefined behaviour.
  std::optional<std::vector<std::optional<models::NetworkACL>>> NetworkAcls;
  // Not marked Required in the traits, so a page may come without a next link; code that follows
  // the pages has to test it first.
  std::optional<GetNetworkAclsOKBodyNext> Next;
  // Optional so that a total of 0 differs from no total at all, a difference that the plain
  // integer in Limit cannot express.
  std::optional<std::int64_t> TotalCount;
};

using GetNetworkAclsNetworkACLIDRulesOKBodyFirst =
    RequiredLink<"getNetworkAclsNetworkAclIdRulesOK.first.href">;
using GetNetworkAclsNetworkACLIDRulesOKBodyNext =
    RequiredLink<"getNetworkAclsNetworkAclIdRulesOK.next.href">;

// Has the paging members of GetNetworkAclsOKBody but stays a separate record, because its list has
// another key and its Path texts name another response. A change to the paging members has to be
// made in both.
struct GetNetworkAclsNetworkACLIDRulesOKBody {
  std::optional<GetNetworkAclsNetworkACLIDRulesOKBodyFirst> First;
  std::int64_t Limit = 0;
  std::optional<GetNetworkAclsNetworkACLIDRulesOKBodyNext> Next;
  std::optional<std::vector<std::optional<models::NetworkACLRule>>> Rules;
  std::optional<std::int64_t> TotalCount;
};

// A rule of a new network ACL or security group: its code and type bounds are texts.
struct RulesItems0 {
  // Action and Direction are plain strings, so a wrong text compiles. The allowed values are
  // attached in the traits, through kNetworkACLRuleActionValues and kDirectionValues.
  std::string Action;
  // Being text, a bound of "0" is a non-empty value and differs from an unset bound without the
  // help of an optional. NetworkACLRuleBody holds numbers instead and needs optionals for this.
  std::string CodeMax;
  std::string CodeMin;
  std::string Destination;
  std::string Direction;
  std::string Name;
  // For the four port members 0 is the unset value, so a port of 0 cannot be told from no port.
  std::int64_t PortMax = 0;
  std::int64_t PortMin = 0;
  std::string Protocol;
  std::string Source;
  std::int64_t SourcePortMax = 0;
  std::int64_t SourcePortMin = 0;
  std::string TypeMax;
  std::string TypeMin;
};

using PostNetworkAclsParamsBodyResourceGroup = IDRef<"body.resource_group.id">;
using PostNetworkAclsParamsBodySourceNetworkACL =
    CrnIDNameRef<"body.source_network_acl.id", "body.source_network_acl.name">;

struct PostNetworkAclsBody {
  std::string Name;
  std::optional<PostNetworkAclsParamsBodyResourceGroup> ResourceGroup;
  // The rules go in together with the ACL here, whereas kPostNetworkAclsNetworkACLIDRules adds one
  // rule to an ACL that already has an ID. The two ways use different records, so a rule cannot be
  // passed from one to the other without converting code and type.
  std::optional<std::vector<std::optional<RulesItems0>>> Rules;
  std::optional<PostNetworkAclsParamsBodySourceNetworkACL> SourceNetworkACL;
};

using PatchNetworkAclsIDBody = NameBody<"body.name">;

// The rule that a rule is placed before.
struct NetworkACLRuleBodyBefore {
  // The traits tie this to kRuleIDPattern, so the ID of a rule fits here and its name does not.
  std::string ID;
};

// The body of a rule's creation and of its update: code and type are optional numbers, so that
// 0 can be sent.
struct NetworkACLRuleBody {
  // No member of this record is marked Always or Required, because creation and update share it.
  // An update that sets Name alone then sends no other key; a member made required for the sake of
  // creation would be forced on updates as well.
  std::string Action;
  std::optional<NetworkACLRuleBodyBefore> Before;
  // An optional that holds 0 is written as "code": 0, while an empty one drops the key. PortMin, a
  // plain integer, loses its key at 0.
  std::optional<std::int64_t> Code;
  std::string Destination;
  std::string Direction;
  std::string Name;
  std::int64_t PortMax = 0;
  std::int64_t PortMin = 0;
  std::string Protocol;
  std::string Source;
  std::int64_t SourcePortMax = 0;
  std::int64_t SourcePortMin = 0;
  std::optional<std::int64_t> Type;
};

struct GetNetworkAclsNetworkACLIDRulesParams {
  std::string Direction;
  // This is 32 bits wide, while Limit in the answer has 64, so copying the limit of a page back
  // into a request is a narrowing conversion.
  std::optional<std::int32_t> Limit;
  std::string NetworkACLID;
  std::string Start;
};

// A rule of a network ACL.
struct NetworkACLChildParams {
  // The rule comes first here although the ACL comes first in the path. Both are strings, so a
  // positional {acl, rule} compiles with the two swapped; naming the members when filling the
  // record prevents that.
  std::string ID;
  std::string NetworkACLID;
};

struct PostNetworkAclsNetworkACLIDRulesParams {
  NetworkACLRuleBody Body;
  std::string NetworkACLID;
};

struct PatchNetworkAclsNetworkACLIDRulesIDParams {
  NetworkACLRuleBody Body;
  std::string ID;
  std::string NetworkACLID;
};

}  // namespace client::network

// The namespace is closed before this line because a specialization of a platform::json template
// must be declared in a namespace that encloses it. The specializations also have to precede the
// first use that would instantiate RecordTraits for their records, so keep them above the
// operations.
template <>
struct platform::json::RecordTraits<client::network::GetNetworkAclsOKBody> {
  using R = client::network::GetNetworkAclsOKBody;
  // Entries hold pointers to members, so renaming a member leaves its JSON key as it is. Always
  // has "network_acls" written as null when the list is absent. Path gives the full place of a
  // field in the answer, which is not its key: the key "limit" has the place
  // "getNetworkAclsOK.limit".
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getNetworkAclsOK.limit"),
      Field("network_acls", &R::NetworkAcls)
          .Always()
          .Required()
          .Path("getNetworkAclsOK.network_acls"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getNetworkAclsOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetNetworkAclsNetworkACLIDRulesOKBody> {
  using R = client::network::GetNetworkAclsNetworkACLIDRulesOKBody;
  // The total has a lower bound and no upper one: 250 is in range for "total_count" but not for
  // "limit", which ends at 100.
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit)
          .Minimum(1)
          .Maximum(100)
          .Path("getNetworkAclsNetworkAclIdRulesOK.limit"),
      Field("next", &R::Next),
      Field("rules", &R::Rules).Always().Required().Path("getNetworkAclsNetworkAclIdRulesOK.rules"),
      Field("total_count", &R::TotalCount)
          .Minimum(0)
          .Path("getNetworkAclsNetworkAclIdRulesOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::RulesItems0> {
  using R = client::network::RulesItems0;
  // These entries set no Path of their own, unlike those of NetworkACLRuleBody. The record is a
  // list item in two bodies, PostNetworkAclsBody and PostSecurityGroupsBody, so a check changed
  // here changes the creation of both ACLs and security groups.
  static constexpr auto kFields = std::tuple{
      Field("action", &R::Action).OneOf(models::kNetworkACLRuleActionValues),
      Field("code_max", &R::CodeMax),
      Field("code_min", &R::CodeMin),
      Field("destination", &R::Destination),
      Field("direction", &R::Direction).OneOf(models::kDirectionValues),
      models::NameField(&R::Name),
      Field("port_max", &R::PortMax),
      Field("port_min", &R::PortMin),
      Field("protocol", &R::Protocol),
      Field("source", &R::Source),
      Field("source_port_max", &R::SourcePortMax),
      Field("source_port_min", &R::SourcePortMin),
      Field("type_max", &R::TypeMax),
      Field("type_min", &R::TypeMin),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostNetworkAclsBody> {
  using R = client::network::PostNetworkAclsBody;
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("resource_group", &R::ResourceGroup),
      Field("rules", &R::Rules),
      Field("source_network_acl", &R::SourceNetworkACL),
  };
};

template <>
struct platform::json::RecordTraits<client::network::NetworkACLRuleBodyBefore> {
  using R = client::network::NetworkACLRuleBodyBefore;
  // Field needs no qualifier, since names in this body are also looked up in platform::json. The
  // pattern belongs to client::network and has to be spelled in full.
  static constexpr auto kFields = std::tuple{
      Field("id", &R::ID).Pattern(client::network::kRuleIDPattern).Path("body.before.id"),
  };
};

template <>
struct platform::json::RecordTraits<client::network::NetworkACLRuleBody> {
  using R = client::network::NetworkACLRuleBody;
  // The places begin with "body" because the record is the whole request body, in creation and
  // update alike. Using it nested inside another record would make these texts wrong.
  static constexpr auto kFields = std::tuple{
      Field("action", &R::Action).OneOf(models::kNetworkACLRuleActionValues).Path("body.action"),
      Field("before", &R::Before),
      Field("code", &R::Code),
      Field("destination", &R::Destination),
      Field("direction", &R::Direction).OneOf(models::kDirectionValues).Path("body.direction"),
      models::NameField(&R::Name).Path("body.name"),
      Field("port_max", &R::PortMax),
      Field("port_min", &R::PortMin),
      Field("protocol", &R::Protocol),
      Field("source", &R::Source),
      Field("source_port_max", &R::SourcePortMax),
      Field("source_port_min", &R::SourcePortMin),
      Field("type", &R::Type),
  };
};

template <>
struct platform::json::RecordTraits<client::network::GetNetworkAclsNetworkACLIDRulesParams> {
  using R = client::network::GetNetworkAclsNetworkACLIDRulesParams;
  // A key in braces stands for a placeholder of the path and must match it letter for letter; the
  // other keys are query parameters. With NetworkACLID "a1" and Limit 20, the request goes to
  // /network_acls/a1/rules with limit=20.
  static constexpr auto kFields = std::tuple{
      Field("direction", &R::Direction),
      Field("limit", &R::Limit),
      Field("start", &R::Start),
      Field("{network_acl_id}", &R::NetworkACLID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::NetworkACLChildParams> {
  using R = client::network::NetworkACLChildParams;
  // Showing and deleting a rule share this record, and both use kNetworkACLRulePath, which has
  // exactly these two placeholders. Renaming one means changing the key and the path together.
  static constexpr auto kFields = std::tuple{
      Field("{id}", &R::ID),
      Field("{network_acl_id}", &R::NetworkACLID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PostNetworkAclsNetworkACLIDRulesParams> {
  using R = client::network::PostNetworkAclsNetworkACLIDRulesParams;
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{network_acl_id}", &R::NetworkACLID),
  };
};

template <>
struct platform::json::RecordTraits<client::network::PatchNetworkAclsNetworkACLIDRulesIDParams> {
  using R = client::network::PatchNetworkAclsNetworkACLIDRulesIDParams;
  // The "{id}" here is the rule being changed. Another rule ID can travel in Body.Before, naming
  // the rule it is to be placed before.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{id}", &R::ID),
      Field("{network_acl_id}", &R::NetworkACLID),
  };
};

namespace client::network {

using PostNetworkAclsNetworkACLIDRulesBody = NetworkACLRuleBody;
using PostNetworkAclsNetworkACLIDRulesParamsBodyBefore = NetworkACLRuleBodyBefore;
using PatchNetworkAclsNetworkACLIDRulesIDBody = NetworkACLRuleBody;
using PatchNetworkAclsNetworkACLIDRulesIDParamsBodyBefore = NetworkACLRuleBodyBefore;

using GetNetworkAclsParams = ResourceGroupPageParams;
using PostNetworkAclsParams = BodyParams<PostNetworkAclsBody>;
using GetNetworkAclsIDParams = IDParams;
using PatchNetworkAclsIDParams = BodyIDParams<PatchNetworkAclsIDBody>;
using DeleteNetworkAclsIDParams = IDParams;
using GetNetworkAclsNetworkACLIDRulesIDParams = NetworkACLChildParams;
using DeleteNetworkAclsNetworkACLIDRulesIDParams = NetworkACLChildParams;

using GetNetworkAclsOK = Decoded<GetNetworkAclsOKBody>;
using GetNetworkAclsInternalServerError = ErrorRecord;
using PostNetworkAclsCreated = Decoded<models::NetworkACL>;
using PostNetworkAclsBadRequest = ErrorRecord;
using PostNetworkAclsInternalServerError = ErrorRecord;
using GetNetworkAclsIDOK = Decoded<models::NetworkACL>;
using GetNetworkAclsIDNotFound = ErrorRecord;
using GetNetworkAclsIDInternalServerError = ErrorRecord;
using PatchNetworkAclsIDOK = Decoded<models::NetworkACL>;
using PatchNetworkAclsIDBadRequest = ErrorRecord;
using PatchNetworkAclsIDInternalServerError = ErrorRecord;
using DeleteNetworkAclsIDNoContent = NoContentDocument;
using DeleteNetworkAclsIDNotFound = ErrorRecord;
using DeleteNetworkAclsIDInternalServerError = ErrorRecord;
using GetNetworkAclsNetworkACLIDRulesOK = Decoded<GetNetworkAclsNetworkACLIDRulesOKBody>;
using GetNetworkAclsNetworkACLIDRulesInternalServerError = ErrorRecord;
using PostNetworkAclsNetworkACLIDRulesCreated = Decoded<models::NetworkACLRule>;
using PostNetworkAclsNetworkACLIDRulesBadRequest = ErrorRecord;
using PostNetworkAclsNetworkACLIDRulesInternalServerError = ErrorRecord;
using GetNetworkAclsNetworkACLIDRulesIDOK = Decoded<models::NetworkACLRule>;
using GetNetworkAclsNetworkACLIDRulesIDNotFound = ErrorRecord;
using GetNetworkAclsNetworkACLIDRulesIDInternalServerError = ErrorRecord;
using PatchNetworkAclsNetworkACLIDRulesIDOK = Decoded<models::NetworkACLRule>;
using PatchNetworkAclsNetworkACLIDRulesIDBadRequest = ErrorRecord;
using PatchNetworkAclsNetworkACLIDRulesIDNotFound = ErrorRecord;
using PatchNetworkAclsNetworkACLIDRulesIDInternalServerError = ErrorRecord;
using DeleteNetworkAclsNetworkACLIDRulesIDNoContent = NoContentDocument;
using DeleteNetworkAclsNetworkACLIDRulesIDNotFound = ErrorRecord;
using DeleteNetworkAclsNetworkACLIDRulesIDInternalServerError = ErrorRecord;

// In this path {id} is the ACL itself, while in kNetworkACLRulePath {id} is a rule and the ACL is
// {network_acl_id}. Parameters made for one path therefore do not fit the other.
inline constexpr std::string_view kNetworkACLPath = "/network_acls/{id}";
inline constexpr std::string_view kNetworkACLRulesPath = "/network_acls/{network_acl_id}/rules";
inline constexpr std::string_view kNetworkACLRulePath = "/network_acls/{network_acl_id}/rules/{id}";

// The first type argument is what the caller fills in, the second what a 200 answer is decoded to.
// The designated initializers must keep the order in which Operation declares its members, or the
// code does not compile.
inline constexpr Operation<GetNetworkAclsParams, GetNetworkAclsOK> kGetNetworkAcls{
    .name = "GetNetworkAcls",
    .method = Method::kGet,
    .path = "/network_acls",
    .success = 200,
    .errors = {500}};
// PostNetworkAclsBadRequest and PostNetworkAclsInternalServerError are two names for ErrorRecord.
// The type alone cannot tell a 400 from a 500, and overloads on the two names would be the same
// function.
inline constexpr Operation<PostNetworkAclsParams, PostNetworkAclsCreated> kPostNetworkAcls{
    .name = "PostNetworkAcls",
    .method = Method::kPost,
    .path = "/network_acls",
    .success = 201,
    .errors = {400, 500}};
inline constexpr Operation<GetNetworkAclsIDParams, GetNetworkAclsIDOK> kGetNetworkAclsID{
    .name = "GetNetworkAclsID",
    .method = Method::kGet,
    .path = kNetworkACLPath,
    .success = 200,
    .errors = {404, 500}};
// The body is a NameBody, so this call changes the name and leaves no room for rules; those are
// changed one at a time through kPatchNetworkAclsNetworkACLIDRulesID.
inline constexpr Operation<PatchNetworkAclsIDParams, PatchNetworkAclsIDOK> kPatchNetworkAclsID{
    .name = "PatchNetworkAclsID",
    .method = Method::kPatch,
    .path = kNetworkACLPath,
    .success = 200,
    .errors = {400, 500}};
// Status 204 means an answer without content, which is why the result is NoContentDocument and not
// a Decoded record.
inline constexpr Operation<DeleteNetworkAclsIDParams, DeleteNetworkAclsIDNoContent>
    kDeleteNetworkAclsID{.name = "DeleteNetworkAclsID",
                         .method = Method::kDelete,
                         .path = kNetworkACLPath,
                         .success = 204,
                         .errors = {404, 500}};
inline constexpr Operation<GetNetworkAclsNetworkACLIDRulesParams, GetNetworkAclsNetworkACLIDRulesOK>
    kGetNetworkAclsNetworkACLIDRules{.name = "GetNetworkAclsNetworkACLIDRules",
                                     .method = Method::kGet,
                                     .path = kNetworkACLRulesPath,
                                     .success = 200,
                                     .errors = {500}};
inline constexpr Operation<PostNetworkAclsNetworkACLIDRulesParams,
                           PostNetworkAclsNetworkACLIDRulesCreated>
    kPostNetworkAclsNetworkACLIDRules{.name = "PostNetworkAclsNetworkACLIDRules",
                                      .method = Method::kPost,
                                      .path = kNetworkACLRulesPath,
                                      .success = 201,
                                      .errors = {400, 500}};
inline constexpr Operation<GetNetworkAclsNetworkACLIDRulesIDParams,
                           GetNetworkAclsNetworkACLIDRulesIDOK>
    kGetNetworkAclsNetworkACLIDRulesID{.name = "GetNetworkAclsNetworkACLIDRulesID",
                                       .method = Method::kGet,
                                       .path = kNetworkACLRulePath,
                                       .success = 200,
                                       .errors = {404, 500}};
// The path names two things that may not exist and the body can be refused, so 404 and 400 are
// both listed beside 500.
inline constexpr Operation<PatchNetworkAclsNetworkACLIDRulesIDParams,
                           PatchNetworkAclsNetworkACLIDRulesIDOK>
    kPatchNetworkAclsNetworkACLIDRulesID{.name = "PatchNetworkAclsNetworkACLIDRulesID",
                                         .method = Method::kPatch,
                                         .path = kNetworkACLRulePath,
                                         .success = 200,
                                         .errors = {400, 404, 500}};
// Takes the same type as kGetNetworkAclsNetworkACLIDRulesID, so the parameters that showed a rule
// can be passed on unchanged to delete it.
inline constexpr Operation<DeleteNetworkAclsNetworkACLIDRulesIDParams,
                           DeleteNetworkAclsNetworkACLIDRulesIDNoContent>
    kDeleteNetworkAclsNetworkACLIDRulesID{.name = "DeleteNetworkAclsNetworkACLIDRulesID",
                                          .method = Method::kDelete,
                                          .path = kNetworkACLRulePath,
                                          .success = 204,
                                          .errors = {404, 500}};

}  // namespace client::network
