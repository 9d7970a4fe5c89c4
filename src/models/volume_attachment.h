// Volumes attached to an instance.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// The order is the one printed in the failure message.
inline constexpr std::string_view kVolumeAttachmentStatusValues[] = {"attaching", "attached",
                                                                     "detaching"};
inline constexpr std::string_view kVolumeAttachmentTypeValues[] = {"boot", "data"};

// Stands alone where VolumeAttachmentReference derives from ResourceReference, so failures of its
// own fields are direct entries of its composite; only Volume gives a nested one.
struct InstanceVolumeAttachment {
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::string Status;
  std::string Type;
  std::optional<ResourceReference> Volume;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::InstanceVolumeAttachment> {
  using R = models::InstanceVolumeAttachment;
  // An empty status or type is skipped, as neither is Required; other text must match its list
  // exactly, so "Boot" fails.
  static constexpr auto kFields = std::tuple{
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("status", &R::Status).OneOf(models::kVolumeAttachmentStatusValues),
      Field("type", &R::Type).OneOf(models::kVolumeAttachmentTypeValues),
      Field("volume", &R::Volume),
  };
};
