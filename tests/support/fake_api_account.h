// What the fake account's records share: their CRNs, links, references and ages. Only the fake
// API's sources include this.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/fake_api_records.h"

namespace support::fakeapi {

inline constexpr std::int64_t kMinute = 60;
inline constexpr std::int64_t kHour = 60 * kMinute;
inline constexpr std::int64_t kDay = 24 * kHour;

// A UUID-shaped ID from two numbers; NewID gives a fresh one for records made on request.
std::string Uuid(unsigned group, unsigned long long n);
std::string NewID();
std::string Crn(std::string_view kind, std::string_view id);
// The account's one resource group.
const models::ResourceReference& Group();
// The reference to the record `id` of `kind` in the collection at `list`.
models::ResourceReference Ref(const FakeApi::State& s, std::string_view kind,
                              const std::string& list, const std::string& id,
                              const std::string& name);
models::InlineZone Zone(const FakeApi::State& s, const std::string& name);

// Fills what the API sets on a record it holds, for the members its kind has: CRN, link and
// creation time.
template <class R>
void Stamp(const FakeApi::State& s, R& r, std::string_view kind, const std::string& list,
           std::int64_t age) {
  if constexpr (requires { r.Crn; }) r.Crn = Crn(kind, r.ID);
  if constexpr (requires { r.Href; }) r.Href = s.Href(list + "/" + r.ID);
  if constexpr (requires { r.CreatedAt; }) r.CreatedAt = s.Ago(age);
}

// Hooks of a collection whose records are made on request and available at once.
template <class R>
typename Records<R>::Hooks Making(const FakeApi::State& s, std::string_view kind,
                                  std::string list) {
  return {.make = [&s, kind, list](R& r) {
    r.ID = NewID();
    Stamp(s, r, kind, list, 0);
    if constexpr (requires { r.Status; }) r.Status = "available";
  }};
}

struct VpcSeed {
  std::string id, name;
  bool is_default;
  std::string status;
  std::int64_t age;
};

// The VPC collection, empty; and the VPC of a seed, with its default ACL and security group.
Records<models::Vpc>& AddVpcList(FakeApi::State& s);
models::Vpc VpcOf(const FakeApi::State& s, const VpcSeed& seed);

// Parts of the sample account, in fake_api_sample.cc.
void AddImagesKeysAndGeography(FakeApi::State& s);
Records<models::FloatingIP>& AddNetwork(FakeApi::State& s);

}  // namespace support::fakeapi
