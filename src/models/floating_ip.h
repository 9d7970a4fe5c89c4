// Floating IP addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// Status is a plain string, so a state missing from this list can still be stored; the OneOf rule
// on the "status" row is what reports it.
inline constexpr std::string_view kFloatingIPStatusValues[] = {"pending", "available"};

// The network interface that a floating IP is bound to.
struct FloatingIPTarget {
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::string PrimaryIPV4Address;
};

using FloatingIPZone = InlineZone;

// An empty optional keeps "no such part" apart from a part whose texts are empty. The plain
// strings make no such difference: a missing key and an empty text look the same.
struct FloatingIP {
  std::string Address;
  // Starts at the year 1, not at the Unix epoch, which is what an empty date-time text parses to.
  DateTime CreatedAt;
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<ResourceReference> ResourceGroup;
  std::string Status;
  std::optional<FloatingIPTarget> Target;
  std::optional<FloatingIPZone> Zone;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::FloatingIPTarget> {
  using R = models::FloatingIPTarget;
  // The shared helpers know only the bare key, so each row with a rule spells out its full path,
  // "target.id" instead of "id". The prefix repeats the key of the "target" row in FloatingIP and
  // must change along with it.
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::HrefField(&R::Href).Path("target.href"),
      models::IDField(&R::ID).Path("target.id"),
      models::NameField(&R::Name).Path("target.name"),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
  };
};

template <>
struct platform::json::RecordTraits<models::FloatingIP> {
  using R = models::FloatingIP;
  static constexpr auto kFields = std::tuple{
      Field("address", &R::Address),
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kFloatingIPStatusValues),
      Field("target", &R::Target),
      Field("zone", &R::Zone),
  };
};
