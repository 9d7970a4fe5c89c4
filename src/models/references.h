// How records point to one another, and the link to the next page of a collection.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "models/record.h"

namespace models {

struct ResourceReference {
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
};

struct ResourceReferenceWithOutCrn {
  std::string Href;
  std::string ID;
  std::string Name;
};

struct NameReference {
  std::string Name;
};

// A reference extended by keys of its own: one flat JSON object, the reference's keys first;
// for Validate the reference is one nested record.
struct NetworkInterfaceReference : ResourceReference {
  std::string PrimaryIPV4Address;
};

struct VolumeAttachmentReference : ResourceReference {
  std::optional<ResourceReference> Volume;
};

struct Next {
  std::optional<std::string> Href;
};

// The zone part that several records hold inline; its failure paths carry "zone.".
struct InlineZone {
  std::string Href;
  std::string Name;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::ResourceReference> {
  using R = models::ResourceReference;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
  };
};

template <>
struct platform::json::RecordTraits<models::ResourceReferenceWithOutCrn> {
  using R = models::ResourceReferenceWithOutCrn;
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
  };
};

template <>
struct platform::json::RecordTraits<models::NameReference> {
  using R = models::NameReference;
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name),
  };
};

template <>
struct platform::json::RecordTraits<models::NetworkInterfaceReference> {
  using R = models::NetworkInterfaceReference;
  static constexpr auto kFields =
      std::tuple_cat(RecordTraits<models::ResourceReference>::kFields,
                     std::tuple{Field("primary_ipv4_address", &R::PrimaryIPV4Address)});
};

template <>
struct platform::json::RecordTraits<models::VolumeAttachmentReference> {
  using R = models::VolumeAttachmentReference;
  static constexpr auto kFields = std::tuple_cat(RecordTraits<models::ResourceReference>::kFields,
                                                 std::tuple{Field("volume", &R::Volume)});
};

template <>
struct platform::json::RecordTraits<models::Next> {
  using R = models::Next;
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href).Always().Required(),
  };
};

template <>
struct platform::json::RecordTraits<models::InlineZone> {
  using R = models::InlineZone;
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href).Path("zone.href"),
      models::NameField(&R::Name).Path("zone.name"),
  };
};
