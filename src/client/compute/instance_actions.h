// Instance actions (start, stop, reboot, reset), initialization values and instance profiles.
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
#include "models/instance_action.h"
#include "models/instance_initialization.h"
#include "models/instance_profile.h"
#include "models/references.h"

namespace client::compute {

// Allowed action types in their wire spelling. kFields of the action body is constexpr and reads
// this array, so the array has to be constexpr too. A new action must be added here before the
// body rules accept it.
inline constexpr std::string_view kInstanceActionTypeValues[] = {"start", "stop", "reboot",
                                                                 "reset"};

using GetInstancesInstanceIDActionsOKBodyFirst =
    TextLink<"getInstancesInstanceIdActionsOK.first.href">;

// One page of an instance's actions. Unlike the image page, its list is not marked Required, so a
// reply without "actions" leaves the optional empty and callers have to allow for that.
struct GetInstancesInstanceIDActionsOKBody {
  std::optional<std::vector<std::optional<models::InstanceAction>>> Actions;
  std::optional<GetInstancesInstanceIDActionsOKBodyFirst> First;
  // Starts at 0, which lies outside the 1 to 100 that kFields declares, so 0 is not a page size a
  // valid reply would state.
  std::int64_t Limit = 0;
  // The shared link type is given no failure path by this page, unlike First, whose path is a
  // template argument.
  std::optional<models::Next> Next;
  std::optional<std::int64_t> TotalCount;
};

using GetInstanceProfilesOKBodyFirst = AnyLink;

// One page of instance profiles. First is an AnyLink, which is given no failure path, while limit
// and total_count name getInstanceProfilesOK as their root.
struct GetInstanceProfilesOKBody {
  std::optional<GetInstanceProfilesOKBodyFirst> First;
  std::int64_t Limit = 0;
  std::optional<models::Next> Next;
  std::optional<std::vector<std::optional<models::InstanceProfile>>> Profiles;
  std::optional<std::int64_t> TotalCount;
};

// Type starts empty, and the empty string is not one of the four allowed words, so set it before
// sending the action.
struct PostInstancesInstanceIDActionsBody {
  std::string Type;
};

// Adds an instance to the usual page controls: InstanceID fills the path, while Limit and Start
// choose the page. Profiles belong to no instance, so their list gets by with PageParams.
struct GetInstancesInstanceIDActionsParams {
  std::string InstanceID;
  std::optional<std::int32_t> Limit;
  std::string Start;
};

}  // namespace client::compute

template <>
struct platform::json::RecordTraits<client::compute::GetInstancesInstanceIDActionsOKBody> {
  using R = client::compute::GetInstancesInstanceIDActionsOKBody;
  // The paths spell "InstanceId" while the C++ names spell "InstanceID", so search for both when
  // tracing a failure. A limit of 150 is reported at getInstancesInstanceIdActionsOK.limit.
  static constexpr auto kFields = std::tuple{
      Field("actions", &R::Actions),
      Field("first", &R::First),
      Field("limit", &R::Limit)
          .Minimum(1)
          .Maximum(100)
          .Path("getInstancesInstanceIdActionsOK.limit"),
      Field("next", &R::Next),
      Field("total_count", &R::TotalCount)
          .Minimum(0)
          .Path("getInstancesInstanceIdActionsOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::GetInstanceProfilesOKBody> {
  using R = client::compute::GetInstanceProfilesOKBody;
  static constexpr auto kFields = std::tuple{
      Field("first", &R::First),
      Field("limit", &R::Limit).Minimum(1).Maximum(100).Path("getInstanceProfilesOK.limit"),
      Field("next", &R::Next),
      Field("profiles", &R::Profiles),
      Field("total_count", &R::TotalCount).Minimum(0).Path("getInstanceProfilesOK.total_count"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PostInstancesInstanceIDActionsBody> {
  using R = client::compute::PostInstancesInstanceIDActionsBody;
  // The array needs its full name because this specialization lies outside client::compute. A type
  // of "reboot" passes, while "pause" is refused at body.type.
  static constexpr auto kFields = std::tuple{
      Field("type", &R::Type).OneOf(client::compute::kInstanceActionTypeValues).Path("body.type"),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::GetInstancesInstanceIDActionsParams> {
  using R = client::compute::GetInstancesInstanceIDActionsParams;
  // Keys are paired with members by pointer, so the order may differ from the struct's:
  // {instance_id} comes last here and first there. The braced key must match the placeholder in
  // the operation's path.
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("start", &R::Start),
      Field("{instance_id}", &R::InstanceID),
  };
};

namespace client::compute {

using PostInstancesInstanceIDActionsParams =
    BodyInstanceIDParams<PostInstancesInstanceIDActionsBody>;
using GetInstancesInstanceIDActionsIDParams = InstanceChildParams;
using DeleteInstancesInstanceIDActionsIDParams = InstanceChildParams;
using GetInstancesInstanceIDInitializationParams = InstanceIDParams;
using GetInstanceProfilesParams = PageParams;
using GetInstanceProfilesNameParams = NameParams;

using GetInstancesInstanceIDActionsOK = Decoded<GetInstancesInstanceIDActionsOKBody>;
using GetInstancesInstanceIDActionsNotFound = ErrorRecord;
using PostInstancesInstanceIDActionsCreated = Decoded<models::InstanceAction>;
using PostInstancesInstanceIDActionsBadRequest = ErrorRecord;
using GetInstancesInstanceIDActionsIDOK = Decoded<models::InstanceAction>;
using GetInstancesInstanceIDActionsIDNotFound = ErrorRecord;
using DeleteInstancesInstanceIDActionsIDNoContent = NoContentDocument;
using DeleteInstancesInstanceIDActionsIDBadRequest = ErrorRecord;
using DeleteInstancesInstanceIDActionsIDNotFound = ErrorRecord;
using GetInstancesInstanceIDInitializationOK = Decoded<models::InstanceInitialization>;
using GetInstancesInstanceIDInitializationNotFound = ErrorRecord;
using GetInstanceProfilesOK = Decoded<GetInstanceProfilesOKBody>;
using GetInstanceProfilesNameOK = Decoded<models::InstanceProfile>;
using GetInstanceProfilesNameNotFound = ErrorRecord;

inline constexpr Operation<GetInstancesInstanceIDActionsParams, GetInstancesInstanceIDActionsOK>
    kGetInstancesInstanceIDActions{.name = "GetInstancesInstanceIDActions",
                                   .method = Method::kGet,
                                   .path = "/instances/{instance_id}/actions",
                                   .success = 200,
                                   .errors = {404}};
// Shares its path with the list above and differs by method. Starting or stopping an instance
// creates an action, hence 201 rather than 200 on success.
inline constexpr Operation<PostInstancesInstanceIDActionsParams,
                           PostInstancesInstanceIDActionsCreated>
    kPostInstancesInstanceIDActions{.name = "PostInstancesInstanceIDActions",
                                    .method = Method::kPost,
                                    .path = "/instances/{instance_id}/actions",
                                    .success = 201,
                                    .errors = {400}};
inline constexpr Operation<GetInstancesInstanceIDActionsIDParams, GetInstancesInstanceIDActionsIDOK>
    kGetInstancesInstanceIDActionsID{.name = "GetInstancesInstanceIDActionsID",
                                     .method = Method::kGet,
                                     .path = "/instances/{instance_id}/actions/{id}",
                                     .success = 200,
                                     .errors = {404}};
// Declares 400 besides the 404 of the lookup on the same path, so a caller has to handle a refused
// delete as well as a missing action.
inline constexpr Operation<DeleteInstancesInstanceIDActionsIDParams,
                           DeleteInstancesInstanceIDActionsIDNoContent>
    kDeleteInstancesInstanceIDActionsID{.name = "DeleteInstancesInstanceIDActionsID",
                                        .method = Method::kDelete,
                                        .path = "/instances/{instance_id}/actions/{id}",
                                        .success = 204,
                                        .errors = {400, 404}};
inline constexpr Operation<GetInstancesInstanceIDInitializationParams,
                           GetInstancesInstanceIDInitializationOK>
    kGetInstancesInstanceIDInitialization{.name = "GetInstancesInstanceIDInitialization",
                                          .method = Method::kGet,
                                          .path = "/instances/{instance_id}/initialization",
                                          .success = 200,
                                          .errors = {404}};
// The path starts with the singular /instance, unlike the action paths under /instances. Errors
// are left out, so that member takes its default and no failure status is declared here.
inline constexpr Operation<GetInstanceProfilesParams, GetInstanceProfilesOK> kGetInstanceProfiles{
    .name = "GetInstanceProfiles",
    .method = Method::kGet,
    .path = "/instance/profiles",
    .success = 200};
// Looks a profile up by name, not by ID, so {name} is the placeholder that NameParams has to fill.
inline constexpr Operation<GetInstanceProfilesNameParams, GetInstanceProfilesNameOK>
    kGetInstanceProfilesName{.name = "GetInstanceProfilesName",
                             .method = Method::kGet,
                             .path = "/instance/profiles/{name}",
                             .success = 200,
                             .errors = {404}};

}  // namespace client::compute
