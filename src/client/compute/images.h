// Image operations: list page by page with filters, show, create, rename and delete images.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/image.h"

namespace client::compute {

using GetImagesOKBodyFirst = RequiredLink<"getImagesOK.first.href">;
using GetImagesOKBodyNext = RequiredLink<"getImagesOK.next.href">;

// One page of the image list. First and Next have separate link types because the failure path is
// a template argument, so a bad next link is reported at getImagesOK.next.href rather than under
// first.
struct GetImagesOKBody {
  std::optional<GetImagesOKBodyFirst> First;
  // Both the list and an element in it can be empty optionals. Test each element before
  // dereferencing it, as a filled vector says nothing about its entries.
  std::optional<std::vector<std::optional<models::Image>>> Images;
  std::int64_t Limit = 0;
  std::optional<GetImagesOKBodyNext> Next;
  // Optional, so that a count the server left out stays distinct from a real count of 0, which
  // Minimum(0) permits.
  std::optional<std::int64_t> TotalCount;
};

using PatchImagesIDBody = NameBody<"Request body.name">;

// Limit alone has an unset state; the strings start empty, so an empty filter and one that was not
// set look the same.
struct GetImagesParams {
  std::optional<std::int32_t> Limit;
  std::string ResourceGroupID;
  std::string Start;
  std::string Visibility;
};

// The key rename uses BodyIDParams instead of a record like this one. The body type here reports a
// bad name at "Request body.name", not at "body.name".
struct PatchImagesIDParams {
  PatchImagesIDBody RequestBody;
  std::string ID;
};

}  // namespace client::compute

// The specialization belongs to platform::json, so client::compute is closed before it and
// reopened after. It has to be declared before anything makes the compiler instantiate these
// traits, or the program is ill-formed.
template <>
struct platform::json::RecordTraits<client::compute::GetImagesOKBody> {
  using R = client::compute::GetImagesOKBody;
  // The images list is marked Required while first, next and total_count are not, so a page
  // without it fails at getImagesOK.images. A limit of 101 fails at getImagesOK.limit.
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("images", &R::Images).Always().Required().Path("getImagesOK.images"),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getImagesOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getImagesOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::GetImagesParams> {
  using R = client::compute::GetImagesParams;
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      // Unlike the other lists, images filter by resource group under this key.
      Field("resourceGroupID", &R::ResourceGroupID),
      Field("start", &R::Start),
      Field("visibility", &R::Visibility),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PatchImagesIDParams> {
  using R = client::compute::PatchImagesIDParams;
  // The braced key repeats the {id} placeholder of the PATCH path, so the two have to change
  // together. RequestBody goes under "body", not under its member name.
  static constexpr auto kFields = std::tuple{
      Field("body", &R::RequestBody),
      Field("{id}", &R::ID),
  };
};

namespace client::compute {

using GetImagesIDParams = IDParams;
// Without a template the request has no body at all.
using PostImagesParams = BodyParams<std::optional<models::ImageFromServerTemplate>>;
using DeleteImagesIDParams = IDParams;

using GetImagesOK = Decoded<GetImagesOKBody>;
using GetImagesInternalServerError = ErrorRecord;
using GetImagesIDOK = Decoded<models::Image>;
using GetImagesIDNotFound = ErrorRecord;
using GetImagesIDInternalServerError = ErrorRecord;
using PostImagesCreated = DecodedWithLocation<models::Image>;
using PostImagesBadRequest = ErrorRecord;
using PostImagesInternalServerError = ErrorRecord;
using PatchImagesIDOK = DecodedWithLocation<models::Image>;
using PatchImagesIDBadRequest = ErrorRecord;
using PatchImagesIDNotFound = ErrorRecord;
using PatchImagesIDInternalServerError = ErrorRecord;
using DeleteImagesIDNoContent = NoContentDocument;
using DeleteImagesIDNotFound = ErrorRecord;
using DeleteImagesIDInternalServerError = ErrorRecord;

// Designated initializers must follow the declaration order of the members, so keep name, method,
// path, success and errors in this order.
inline constexpr Operation<GetImagesParams, GetImagesOK> kGetImages{.name = "GetImages",
                                                                    .method = Method::kGet,
                                                                    .path = "/images",
                                                                    .success = 200,
                                                                    .errors = {500}};
inline constexpr Operation<GetImagesIDParams, GetImagesIDOK> kGetImagesID{.name = "GetImagesID",
                                                                          .method = Method::kGet,
                                                                          .path = "/images/{id}",
                                                                          .success = 200,
                                                                          .errors = {404, 500}};
inline constexpr Operation<PostImagesParams, PostImagesCreated> kPostImages{.name = "PostImages",
                                                                            .method = Method::kPost,
                                                                            .path = "/images",
                                                                            .success = 201,
                                                                            .errors = {400, 500}};
// The aliases for 400, 404 and 500 all name ErrorRecord, so the C++ type does not tell these
// failures apart.
inline constexpr Operation<PatchImagesIDParams, PatchImagesIDOK> kPatchImagesID{
    .name = "PatchImagesID",
    .method = Method::kPatch,
    .path = "/images/{id}",
    .success = 200,
    .errors = {400, 404, 500}};
inline constexpr Operation<DeleteImagesIDParams, DeleteImagesIDNoContent> kDeleteImagesID{
    .name = "DeleteImagesID",
    .method = Method::kDelete,
    .path = "/images/{id}",
    .success = 204,
    .errors = {404, 500}};

}  // namespace client::compute
