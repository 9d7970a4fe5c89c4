// The error document that the API answers a failed call with; its text is what the user sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "models/record.h"

namespace models {

inline constexpr std::string_view kErrorTargetTypeValues[] = {"field", "parameter", "header"};

struct TolvaerrorErrorsItems0Target {
  std::string Name;
  std::string Type;
};

struct TolvaerrorErrorsItems0 {
  std::string Code;
  std::string Message;
  std::string MoreInfo;
  std::optional<TolvaerrorErrorsItems0Target> Target;

  // The message, followed by the link when there is one.
  std::string Error() const;
};

struct Tolvaerror {
  std::optional<std::vector<std::optional<TolvaerrorErrorsItems0>>> Errors;
  std::string Trace;

  // Each present item's text and a line feed, in list order.
  std::string Error() const;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::TolvaerrorErrorsItems0Target> {
  using R = models::TolvaerrorErrorsItems0Target;
  static constexpr auto kFields = std::tuple{
      Field("name", &R::Name).Always().Required().Path("target.name"),
      Field("type", &R::Type)
          .Always()
          .Required()
          .OneOf(models::kErrorTargetTypeValues)
          .Path("target.type"),
  };
};

template <>
struct platform::json::RecordTraits<models::TolvaerrorErrorsItems0> {
  using R = models::TolvaerrorErrorsItems0;
  static constexpr auto kFields = std::tuple{
      Field("code", &R::Code).Pattern(models::kErrorCodePattern),
      Field("message", &R::Message),
      Field("more_info", &R::MoreInfo).Pattern(models::kUrlPattern),
      Field("target", &R::Target),
  };
};

template <>
struct platform::json::RecordTraits<models::Tolvaerror> {
  using R = models::Tolvaerror;
  static constexpr auto kFields = std::tuple{
      Field("errors", &R::Errors).Always().Required(),
      Field("trace", &R::Trace).Format(models::kFormatUUID),
  };
};
