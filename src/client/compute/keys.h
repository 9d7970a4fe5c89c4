// Key operations: list page by page, show, create, rename and delete SSH keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/key.h"

namespace client::compute {

using GetKeysOKBodyFirst = RequiredLink<"getKeysOK.first.href">;
using GetKeysOKBodyNext = RequiredLink<"getKeysOK.next.href">;

// Built like the image page, down to the Required list: a reply without "keys" fails at
// getKeysOK.keys, while the instance page does not demand its list.
struct GetKeysOKBody {
  std::optional<GetKeysOKBodyFirst> First;
  // An element can be empty even when the list is present, so check it before reading the key.
  std::optional<std::vector<std::optional<models::Key>>> Keys;
  std::int64_t Limit = 0;
  std::optional<GetKeysOKBodyNext> Next;
  std::optional<std::int64_t> TotalCount;
};

using PostKeysParamsBodyResourceGroup = IDRef<"body.resource_group.id">;

struct PostKeysBody {
  std::string Name;
  // Optional although kFields marks it Required: the unset state lets a forgotten key be told from
  // one that was given, even an empty one.
  std::optional<std::string> PublicKey;
  // The same type as the resource group in PostInstancesBody, since both aliases are
  // IDRef<"body.resource_group.id">.
  std::optional<PostKeysParamsBodyResourceGroup> ResourceGroup;
  // May stay unset, as it is not marked Required; a given value has to be one of
  // models::kKeyTypeValues.
  std::optional<std::string> Type;
};

using PatchKeysIDBody = NameBody<"body.name">;

}  // namespace client::compute

template <>
struct platform::json::RecordTraits<client::compute::GetKeysOKBody> {
  using R = client::compute::GetKeysOKBody;
  // A limit of 101 is reported at getKeysOK.limit. A total_count of 0 is within its rule, as an
  // account may hold no keys.
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("keys", &R::Keys).Always().Required().Path("getKeysOK.keys"),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getKeysOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getKeysOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PostKeysBody> {
  using R = client::compute::PostKeysBody;
  // The allowed types come from the models rather than from an array in this file, so a new key
  // type is added there. A missing public key fails at body.public_key.
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("public_key", &R::PublicKey).Always().Required().Path("body.public_key"),
      Field("resource_group", &R::ResourceGroup),
      Field("type", &R::Type).OneOf(models::kKeyTypeValues).Path("body.type"),
  };
};

namespace client::compute {

using GetKeysParams = ResourceGroupPageParams;
using GetKeysIDParams = IDParams;
using PostKeysParams = BodyParams<PostKeysBody>;
using PatchKeysIDParams = BodyIDParams<PatchKeysIDBody>;
using DeleteKeysIDParams = IDParams;

using GetKeysOK = Decoded<GetKeysOKBody>;
using GetKeysInternalServerError = ErrorRecord;
using GetKeysIDOK = Decoded<models::Key>;
using GetKeysIDNotFound = ErrorRecord;
using GetKeysIDInternalServerError = ErrorRecord;
using PostKeysCreated = Decoded<models::Key>;
using PostKeysBadRequest = ErrorRecord;
using PostKeysInternalServerError = ErrorRecord;
using PatchKeysIDOK = Decoded<models::Key>;
using PatchKeysIDBadRequest = ErrorRecord;
using PatchKeysIDNotFound = ErrorRecord;
using PatchKeysIDInternalServerError = ErrorRecord;
using DeleteKeysIDNoContent = EmptyNoContent;
using DeleteKeysIDBadRequest = ErrorRecord;
using DeleteKeysIDNotFound = ErrorRecord;
using DeleteKeysIDInternalServerError = ErrorRecord;

// Takes its paging and resource group filter from ResourceGroupPageParams, so no parameter record
// or traits are needed here.
inline constexpr Operation<GetKeysParams, GetKeysOK> kGetKeys{
    .name = "GetKeys", .method = Method::kGet, .path = "/keys", .success = 200, .errors = {500}};
inline constexpr Operation<GetKeysIDParams, GetKeysIDOK> kGetKeysID{.name = "GetKeysID",
                                                                    .method = Method::kGet,
                                                                    .path = "/keys/{id}",
                                                                    .success = 200,
                                                                    .errors = {404, 500}};
// The result is a plain Decoded key, whereas image creation gives a DecodedWithLocation, so code
// written for one does not carry over unchanged.
inline constexpr Operation<PostKeysParams, PostKeysCreated> kPostKeys{.name = "PostKeys",
                                                                      .method = Method::kPost,
                                                                      .path = "/keys",
                                                                      .success = 201,
                                                                      .errors = {400, 500}};
// Renames through a NameBody whose failure path is "body.name"; the image rename uses the same
// template with another path and so has a different body type.
inline constexpr Operation<PatchKeysIDParams, PatchKeysIDOK> kPatchKeysID{
    .name = "PatchKeysID",
    .method = Method::kPatch,
    .path = "/keys/{id}",
    .success = 200,
    .errors = {400, 404, 500}};
// The success type is EmptyNoContent, while the image, instance and action deletes use
// NoContentDocument, so code shared between deletes has to take both names into account.
inline constexpr Operation<DeleteKeysIDParams, DeleteKeysIDNoContent> kDeleteKeysID{
    .name = "DeleteKeysID",
    .method = Method::kDelete,
    .path = "/keys/{id}",
    .success = 204,
    .errors = {400, 404, 500}};

}  // namespace client::compute
