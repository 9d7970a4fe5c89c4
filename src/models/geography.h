// Regions and their zones.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"

namespace models {

inline constexpr std::string_view kRegionStatusValues[] = {"available", "unavailable"};
// A zone can also be "impaired", which a region cannot, so the two lists are not interchangeable.
inline constexpr std::string_view kZoneStatusValues[] = {"available", "unavailable", "impaired"};

struct Region {
  std::string Endpoint;
  std::string Href;
  std::string Name;
  std::string Status;
};

struct ZoneRegion {
  std::string Href;
  std::string Name;
};

struct Zone {
  std::string Href;
  std::string Name;
  // Within Zone this member hides the type of the same name, which would have to be written as
  // models::Region here.
  std::optional<ZoneRegion> Region;
  std::string Status;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::Region> {
  using R = models::Region;
  // All four rows are required and always written, whereas no row of Zone has to be present.
  // Always and Required add to the pattern that HrefField and NameField already set; they do not
  // replace it.
  static constexpr auto kFields = std::tuple{
      Field("endpoint", &R::Endpoint).Always().Required(),
      models::HrefField(&R::Href).Always().Required(),
      models::NameField(&R::Name).Always().Required(),
      Field("status", &R::Status).Always().Required().OneOf(models::kRegionStatusValues),
  };
};

template <>
struct platform::json::RecordTraits<models::ZoneRegion> {
  using R = models::ZoneRegion;
  // The "region." prefix is fixed text, so these rows fit the record only under the "region" key
  // of Zone.
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href).Path("region.href"),
      models::NameField(&R::Name).Path("region.name"),
  };
};

template <>
struct platform::json::RecordTraits<models::Zone> {
  using R = models::Zone;
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href),
      models::NameField(&R::Name),
      Field("region", &R::Region),
      Field("status", &R::Status).OneOf(models::kZoneStatusValues),
  };
};
