// Instance profiles: the sizes an instance can be made in.
#pragma once

#include <string>
#include <tuple>

#include "models/record.h"

namespace models {

struct InstanceProfile {
  std::string Crn;
  std::string Family;
  std::string Href;
  std::string Name;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::InstanceProfile> {
  using R = models::InstanceProfile;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      Field("family", &R::Family),
      models::HrefField(&R::Href),
      models::NameField(&R::Name),
  };
};
