// Images, and the body of the image-create request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "models/record.h"
#include "models/references.h"

namespace models {

// Both Image and ImageFromServerTemplate check against this list, so a format added here is
// accepted in answers and in create requests alike.
inline constexpr std::string_view kImageFormatValues[] = {"raw", "qcow2", "vmdk", "vhdx",
                                                          "vdi", "ova",   "box"};
inline constexpr std::string_view kImageStatusValues[] = {"pending", "available", "corrupt"};
inline constexpr std::string_view kImageVisibilityValues[] = {"public", "private"};

struct ImageFile {
  std::string Checksum;
  std::string Href;
};

struct ImageOperatingSystem {
  std::string Name;
  std::string Vendor;
  std::string Version;
};

// The image as the API describes it. Its rows set value rules but require nothing, so an image
// with parts missing is still acceptable, unlike an incomplete create request.
struct Image {
  std::string Architecture;
  DateTime CreatedAt;
  std::string Crn;
  std::optional<ImageFile> File;
  std::string Format;
  std::string Href;
  std::string ID;
  std::string Name;
  std::optional<ImageOperatingSystem> OperatingSystem;
  // ResourceReferenceWithOutCrn here, where FloatingIP, Key and Instance hold a ResourceReference
  // for their group.
  std::optional<ResourceReferenceWithOutCrn> ResourceGroup;
  std::string Status;
  std::string Visibility;
};

// Optional strings tell a text that was never given (no value) from one given as empty, which the
// plain strings of ImageFile cannot do. Both are required, so that difference matters here.
struct ImageFromServerTemplateFile {
  std::optional<std::string> Checksum;
  std::optional<std::string> Href;
};

struct ImageFromServerTemplateOperatingSystem {
  std::optional<std::string> Name;
  std::optional<std::string> Vendor;
  std::optional<std::string> Version;
};

// The request body. Architecture, file, format and name have to be given; the operating system,
// resource group and source instance may be left without a value.
struct ImageFromServerTemplate {
  std::optional<std::string> Architecture;
  std::optional<ImageFromServerTemplateFile> File;
  std::optional<std::string> Format;
  std::optional<std::string> Name;
  std::optional<ImageFromServerTemplateOperatingSystem> OperatingSystem;
  std::optional<ResourceReferenceWithOutCrn> ResourceGroup;
  std::optional<ResourceReferenceWithOutCrn> SourceInstance;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::ImageFile> {
  using R = models::ImageFile;
  // The "href" row is a plain Field and not HrefField, so kUrlPattern does not apply: a file
  // location with a scheme other than http or https passes.
  static constexpr auto kFields = std::tuple{
      Field("checksum", &R::Checksum),
      Field("href", &R::Href),
  };
};

template <>
struct platform::json::RecordTraits<models::ImageOperatingSystem> {
  using R = models::ImageOperatingSystem;
  // The "name" row does without NameField on purpose of its content: kNamePattern would refuse a
  // name with a space or a dot, and this row lets both through.
  static constexpr auto kFields = std::tuple{
      Field("name", &R::Name),
      Field("vendor", &R::Vendor),
      Field("version", &R::Version),
  };
};

template <>
struct platform::json::RecordTraits<models::Image> {
  using R = models::Image;
  // Architecture, format, status and visibility are strings bound to fixed lists. A new value from
  // the API needs an entry in its list, or Validate reports an otherwise good image.
  static constexpr auto kFields = std::tuple{
      Field("architecture", &R::Architecture).OneOf(models::kArchitectureValues),
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("file", &R::File),
      Field("format", &R::Format).OneOf(models::kImageFormatValues),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      models::NameField(&R::Name),
      Field("operating_system", &R::OperatingSystem),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kImageStatusValues),
      Field("visibility", &R::Visibility).OneOf(models::kImageVisibilityValues),
  };
};

template <>
struct platform::json::RecordTraits<models::ImageFromServerTemplateFile> {
  using R = models::ImageFromServerTemplateFile;
  // Always keeps both keys in the written text even when a member has no value, and Required makes
  // Validate report the gap under "file.checksum" or "file.href".
  static constexpr auto kFields = std::tuple{
      Field("checksum", &R::Checksum).Always().Required().Path("file.checksum"),
      Field("href", &R::Href).Always().Required().Path("file.href"),
  };
};

template <>
struct platform::json::RecordTraits<models::ImageFromServerTemplateOperatingSystem> {
  using R = models::ImageFromServerTemplateOperatingSystem;
  // Required applies inside an optional part: a request without any operating system is fine, but
  // one that names it must give name, vendor and version together.
  static constexpr auto kFields = std::tuple{
      Field("name", &R::Name).Always().Required().Path("operating_system.name"),
      Field("vendor", &R::Vendor).Always().Required().Path("operating_system.vendor"),
      Field("version", &R::Version).Always().Required().Path("operating_system.version"),
  };
};

template <>
struct platform::json::RecordTraits<models::ImageFromServerTemplate> {
  using R = models::ImageFromServerTemplate;
  // Required on "file" only asks that the part is there; its checksum and href are checked by the
  // part's own table. The last three rows carry no rule, so whatever rules exist for them come
  // from the tables of their types.
  static constexpr auto kFields = std::tuple{
      Field("architecture", &R::Architecture)
          .Always()
          .Required()
          .OneOf(models::kArchitectureValues),
      Field("file", &R::File).Always().Required(),
      Field("format", &R::Format).Always().Required().OneOf(models::kImageFormatValues),
      models::NameField(&R::Name).Always().Required(),
      Field("operating_system", &R::OperatingSystem),
      Field("resource_group", &R::ResourceGroup),
      Field("source_instance", &R::SourceInstance),
  };
};
