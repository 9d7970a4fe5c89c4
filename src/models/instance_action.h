// Start, stop, reboot and reset requests of an instance, with their progress.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"

namespace models {

inline constexpr std::string_view kInstanceActionStatusValues[] = {"pending", "running", "failed",
                                                                   "completed"};
inline constexpr std::string_view kInstanceActionTypeValues[] = {"start", "stop", "reboot",
                                                                 "reset"};

struct InstanceAction {
  // A time that was never set is the year 1, so test it with IsZero(); comparing the seconds with
  // 0 would take it for a real time. The same goes for StartedAt.
  DateTime CompletedAt;
  DateTime CreatedAt;
  std::string Href;
  std::string ID;
  DateTime StartedAt;
  std::string Status;
  std::string Type;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::InstanceAction> {
  using R = models::InstanceAction;
  // TimeField rows are always written, so an action that has no completion time still shows
  // "completed_at", as 0001-01-01T00:00:00.000Z. Readers of the output must not take the key's
  // presence as a sign that the action has ended.
  static constexpr auto kFields = std::tuple{
      models::TimeField("completed_at", &R::CompletedAt),
      models::TimeField("created_at", &R::CreatedAt),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::TimeField("started_at", &R::StartedAt),
      Field("status", &R::Status).OneOf(models::kInstanceActionStatusValues),
      Field("type", &R::Type).OneOf(models::kInstanceActionTypeValues),
  };
};
