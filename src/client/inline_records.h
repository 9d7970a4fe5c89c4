// Records that the API defines inline, again and again with other names: references to another
// resource by some of its CRN, ID and name, a body holding only a name, and page links. They
// differ only in the failure paths of their rules, which are template arguments; each operation
// names its own records as aliases of these.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "client/operation.h"
#include "models/record.h"
#include "platform/json/value.h"

namespace client {

struct CrnRef {
  std::string Crn;
};

template <FixedString kIDPath>
struct IDRef {
  std::string ID;
};

template <FixedString kNamePath>
struct CrnNameRef {
  std::string Crn;
  std::string Name;
};

template <FixedString kIDPath, FixedString kNamePath>
struct CrnIDNameRef {
  std::string Crn;
  std::string ID;
  std::string Name;
};

// A reference that may also carry the resource's URL.
template <FixedString kHrefPath, FixedString kIDPath, FixedString kNamePath>
struct CrnHrefIDNameRef {
  std::string Crn;
  std::string Href;
  std::string ID;
  std::string Name;
};

// A request body that only renames.
template <FixedString kNamePath>
struct NameBody {
  std::string Name;
};

// A reference by name alone has the same one field.
template <FixedString kNamePath>
using NameRef = NameBody<kNamePath>;

// A page link whose URL is always written (null when absent) and required.
template <FixedString kHrefPath>
struct RequiredLink {
  std::optional<std::string> Href;
};

// A page link whose URL is left out when empty.
template <FixedString kHrefPath>
struct TextLink {
  std::string Href;
};

// A page link whose "href" may hold any JSON value; it has no rule.
struct AnyLink {
  platform::json::Value Href;
};

}  // namespace client

template <>
struct platform::json::RecordTraits<client::CrnRef> {
  using R = client::CrnRef;
  static constexpr auto kFields = std::tuple{Field("crn", &R::Crn)};
};

template <client::FixedString kIDPath>
struct platform::json::RecordTraits<client::IDRef<kIDPath>> {
  using R = client::IDRef<kIDPath>;
  static constexpr auto kFields = std::tuple{models::IDField(&R::ID).Path(kIDPath.view())};
};

template <client::FixedString kNamePath>
struct platform::json::RecordTraits<client::CrnNameRef<kNamePath>> {
  using R = client::CrnNameRef<kNamePath>;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::NameField(&R::Name).Path(kNamePath.view()),
  };
};

template <client::FixedString kIDPath, client::FixedString kNamePath>
struct platform::json::RecordTraits<client::CrnIDNameRef<kIDPath, kNamePath>> {
  using R = client::CrnIDNameRef<kIDPath, kNamePath>;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::IDField(&R::ID).Path(kIDPath.view()),
      models::NameField(&R::Name).Path(kNamePath.view()),
  };
};

template <client::FixedString kHrefPath, client::FixedString kIDPath, client::FixedString kNamePath>
struct platform::json::RecordTraits<client::CrnHrefIDNameRef<kHrefPath, kIDPath, kNamePath>> {
  using R = client::CrnHrefIDNameRef<kHrefPath, kIDPath, kNamePath>;
  static constexpr auto kFields = std::tuple{
      Field("crn", &R::Crn),
      models::HrefField(&R::Href).Path(kHrefPath.view()),
      models::IDField(&R::ID).Path(kIDPath.view()),
      models::NameField(&R::Name).Path(kNamePath.view()),
  };
};

template <client::FixedString kNamePath>
struct platform::json::RecordTraits<client::NameBody<kNamePath>> {
  using R = client::NameBody<kNamePath>;
  static constexpr auto kFields = std::tuple{models::NameField(&R::Name).Path(kNamePath.view())};
};

template <client::FixedString kHrefPath>
struct platform::json::RecordTraits<client::RequiredLink<kHrefPath>> {
  using R = client::RequiredLink<kHrefPath>;
  static constexpr auto kFields = std::tuple{
      models::HrefField(&R::Href).Always().Required().Path(kHrefPath.view()),
  };
};

template <client::FixedString kHrefPath>
struct platform::json::RecordTraits<client::TextLink<kHrefPath>> {
  using R = client::TextLink<kHrefPath>;
  static constexpr auto kFields = std::tuple{models::HrefField(&R::Href).Path(kHrefPath.view())};
};

template <>
struct platform::json::RecordTraits<client::AnyLink> {
  using R = client::AnyLink;
  static constexpr auto kFields = std::tuple{Field("href", &R::Href).OmitAbsent()};
};
