// The volume attachments of an instance: list, show, rename, attach and detach.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/volume_attachment.h"

namespace client::compute {

// Body of the attachment list. An absent list, an empty list and a list with a null element are
// three different values here, so test the outer optional first and then each element.
struct GetInstancesInstanceIDVolumeAttachmentsOKBody {
  std::optional<std::vector<std::optional<models::InstanceVolumeAttachment>>> VolumeAttachments;
};

using PatchInstancesInstanceIDVolumeAttachmentsIDBody = NameBody<"body.name">;

using PostInstancesInstanceIDVolumeAttachmentsParamsBodyVolume =
    CrnIDNameRef<"body.volume.id", "body.volume.name">;

// What a POST sends to attach a volume. The PATCH body is the shared NameBody instead, so an
// update has no field through which the volume could be exchanged.
struct PostInstancesInstanceIDVolumeAttachmentsBody {
  std::string Name;
  // Optional, so a body without a volume can be expressed and differs from one whose volume record
  // is present but blank.
  std::optional<PostInstancesInstanceIDVolumeAttachmentsParamsBodyVolume> Volume;
};

}  // namespace client::compute

// Placed between two openings of client::compute: the specialization must be in a namespace
// enclosing platform::json, and must be declared before anything instantiates RecordTraits for
// this body.
template <>
struct platform::json::RecordTraits<
    client::compute::GetInstancesInstanceIDVolumeAttachmentsOKBody> {
  using R = client::compute::GetInstancesInstanceIDVolumeAttachmentsOKBody;
  static constexpr auto kFields = std::tuple{Field("volume_attachments", &R::VolumeAttachments)};
};

// Only the two bodies defined in this header get a field table here. The PATCH body is an alias of
// a shared template and the path parameters are shared records, so neither is specialized again.
template <>
struct platform::json::RecordTraits<client::compute::PostInstancesInstanceIDVolumeAttachmentsBody> {
  using R = client::compute::PostInstancesInstanceIDVolumeAttachmentsBody;
  // The volume is a nested record whose labels, "body.volume.id" and "body.volume.name", are fixed
  // in its alias, so no path is set on this entry. The name gets its path here.
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("volume", &R::Volume),
  };
};

namespace client::compute {

using GetInstancesInstanceIDVolumeAttachmentsParams = InstanceListParams;
using GetInstancesInstanceIDVolumeAttachmentsIDParams = InstanceChildParams;
using PatchInstancesInstanceIDVolumeAttachmentsIDParams =
    BodyInstanceChildParams<PatchInstancesInstanceIDVolumeAttachmentsIDBody>;
using PostInstancesInstanceIDVolumeAttachmentsParams =
    BodyInstanceIDParams<PostInstancesInstanceIDVolumeAttachmentsBody>;
using DeleteInstancesInstanceIDVolumeAttachmentsIDParams = InstanceChildParams;

using GetInstancesInstanceIDVolumeAttachmentsOK =
    Decoded<GetInstancesInstanceIDVolumeAttachmentsOKBody>;
using GetInstancesInstanceIDVolumeAttachmentsNotFound = ErrorRecord;
using GetInstancesInstanceIDVolumeAttachmentsIDOK = Decoded<models::InstanceVolumeAttachment>;
using GetInstancesInstanceIDVolumeAttachmentsIDNotFound = ErrorRecord;
using PatchInstancesInstanceIDVolumeAttachmentsIDCreated =
    Decoded<models::InstanceVolumeAttachment>;
using PatchInstancesInstanceIDVolumeAttachmentsIDBadRequest = ErrorRecord;
using PatchInstancesInstanceIDVolumeAttachmentsIDNotFound = ErrorRecord;
using PostInstancesInstanceIDVolumeAttachmentsCreated = Decoded<models::InstanceVolumeAttachment>;
using PostInstancesInstanceIDVolumeAttachmentsBadRequest = ErrorRecord;
using DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent = NoContentDocument;
using DeleteInstancesInstanceIDVolumeAttachmentsIDNotFound = ErrorRecord;

// The collection path, used by list and attach.
inline constexpr std::string_view kVolumeAttachmentsPath =
    "/instances/{instance_id}/volume_attachments";
// The single attachment path, used by show, rename and detach. The {id} is that of the attachment,
// not of the volume. With instance i1 and attachment a1 it reads
// /instances/i1/volume_attachments/a1.
inline constexpr std::string_view kVolumeAttachmentPath =
    "/instances/{instance_id}/volume_attachments/{id}";

// The only operation here whose result is a list body; show, rename and attach give a single
// attachment record.
inline constexpr Operation<GetInstancesInstanceIDVolumeAttachmentsParams,
                           GetInstancesInstanceIDVolumeAttachmentsOK>
    kGetInstancesInstanceIDVolumeAttachments{.name = "GetInstancesInstanceIDVolumeAttachments",
                                             .method = Method::kGet,
                                             .path = kVolumeAttachmentsPath,
                                             .success = 200,
                                             .errors = {404}};
inline constexpr Operation<GetInstancesInstanceIDVolumeAttachmentsIDParams,
                           GetInstancesInstanceIDVolumeAttachmentsIDOK>
    kGetInstancesInstanceIDVolumeAttachmentsID{.name = "GetInstancesInstanceIDVolumeAttachmentsID",
                                               .method = Method::kGet,
                                               .path = kVolumeAttachmentPath,
                                               .success = 200,
                                               .errors = {404}};
// Success is 201, not 200, in line with the Created alias of its result. Both 400 and 404 are
// mapped, since the request has a body that can be refused and names an attachment that may not
// exist.
inline constexpr Operation<PatchInstancesInstanceIDVolumeAttachmentsIDParams,
                           PatchInstancesInstanceIDVolumeAttachmentsIDCreated>
    kPatchInstancesInstanceIDVolumeAttachmentsID{
        .name = "PatchInstancesInstanceIDVolumeAttachmentsID",
        .method = Method::kPatch,
        .path = kVolumeAttachmentPath,
        .success = 201,
        .errors = {400, 404}};
// Success gives the new attachment, including what later calls need to address it. Of the error
// statuses only 400 is listed.
inline constexpr Operation<PostInstancesInstanceIDVolumeAttachmentsParams,
                           PostInstancesInstanceIDVolumeAttachmentsCreated>
    kPostInstancesInstanceIDVolumeAttachments{.name = "PostInstancesInstanceIDVolumeAttachments",
                                              .method = Method::kPost,
                                              .path = kVolumeAttachmentsPath,
                                              .success = 201,
                                              .errors = {400}};
// Needs only the two path values and sends no body record. A success is 204 with the
// NoContentDocument type, so there is no attachment to read from the result.
inline constexpr Operation<DeleteInstancesInstanceIDVolumeAttachmentsIDParams,
                           DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent>
    kDeleteInstancesInstanceIDVolumeAttachmentsID{
        .name = "DeleteInstancesInstanceIDVolumeAttachmentsID",
        .method = Method::kDelete,
        .path = kVolumeAttachmentPath,
        .success = 204,
        .errors = {404}};

}  // namespace client::compute
