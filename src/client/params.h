// Parameter records that many operations share: the path values of one resource and its parent,
// and a body beside them. Each operation names its own record as an alias of one of these, so
// that a search for the operation's record finds where it is declared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "platform/json/record.h"

namespace client {

struct NoParams {};

struct IDParams {
  std::string ID;
};

struct NameParams {
  std::string Name;
};

struct InstanceIDParams {
  std::string InstanceID;
};

// A resource below an instance.
struct InstanceChildParams {
  std::string ID;
  std::string InstanceID;
};

// The unpaged lists below an instance, filtered by resource group.
struct InstanceListParams {
  std::string InstanceID;
  std::string ResourceGroupID;
};

// A page of a list: its size and the token of the page.
struct PageParams {
  std::optional<std::int32_t> Limit;
  std::string Start;
};

// A page of a list filtered by resource group.
struct ResourceGroupPageParams {
  std::optional<std::int32_t> Limit;
  std::string ResourceGroupID;
  std::string Start;
};

template <class B>
struct BodyParams {
  B Body;
};

template <class B>
struct BodyIDParams {
  B Body;
  std::string ID;
};

template <class B>
struct BodyInstanceIDParams {
  B Body;
  std::string InstanceID;
};

template <class B>
struct BodyInstanceChildParams {
  B Body;
  std::string ID;
  std::string InstanceID;
};

}  // namespace client

template <>
struct platform::json::RecordTraits<client::NoParams> {
  static constexpr auto kFields = std::tuple{};
};

template <>
struct platform::json::RecordTraits<client::IDParams> {
  using R = client::IDParams;
  static constexpr auto kFields = std::tuple{Field("{id}", &R::ID)};
};

template <>
struct platform::json::RecordTraits<client::NameParams> {
  using R = client::NameParams;
  static constexpr auto kFields = std::tuple{Field("{name}", &R::Name)};
};

template <>
struct platform::json::RecordTraits<client::InstanceIDParams> {
  using R = client::InstanceIDParams;
  static constexpr auto kFields = std::tuple{Field("{instance_id}", &R::InstanceID)};
};

template <>
struct platform::json::RecordTraits<client::InstanceChildParams> {
  using R = client::InstanceChildParams;
  static constexpr auto kFields = std::tuple{
      Field("{id}", &R::ID),
      Field("{instance_id}", &R::InstanceID),
  };
};

template <>
struct platform::json::RecordTraits<client::InstanceListParams> {
  using R = client::InstanceListParams;
  static constexpr auto kFields = std::tuple{
      Field("resource_group.id", &R::ResourceGroupID),
      Field("{instance_id}", &R::InstanceID),
  };
};

template <>
struct platform::json::RecordTraits<client::PageParams> {
  using R = client::PageParams;
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("start", &R::Start),
  };
};

template <>
struct platform::json::RecordTraits<client::ResourceGroupPageParams> {
  using R = client::ResourceGroupPageParams;
  static constexpr auto kFields = std::tuple{
      Field("limit", &R::Limit),
      Field("resource_group.id", &R::ResourceGroupID),
      Field("start", &R::Start),
  };
};

template <class B>
struct platform::json::RecordTraits<client::BodyParams<B>> {
  using R = client::BodyParams<B>;
  static constexpr auto kFields = std::tuple{Field("body", &R::Body)};
};

template <class B>
struct platform::json::RecordTraits<client::BodyIDParams<B>> {
  using R = client::BodyIDParams<B>;
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{id}", &R::ID),
  };
};

template <class B>
struct platform::json::RecordTraits<client::BodyInstanceIDParams<B>> {
  using R = client::BodyInstanceIDParams<B>;
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{instance_id}", &R::InstanceID),
  };
};

template <class B>
struct platform::json::RecordTraits<client::BodyInstanceChildParams<B>> {
  using R = client::BodyInstanceChildParams<B>;
  static constexpr auto kFields = std::tuple{
      Field("body", &R::Body),
      Field("{id}", &R::ID),
      Field("{instance_id}", &R::InstanceID),
  };
};
