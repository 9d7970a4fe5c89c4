// The geography client: the regions of the cloud and the zones of a region. The region and zone
// handlers hold this client itself; there is no interface.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/api_client.h"
#include "client/client_base.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/geography.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/plugin/plugin_context.h"

namespace client::geography {

// Body of the region list. The outer optional stands for the list itself and the inner one for a
// single entry, so either can be empty and both need a test before a region is read.
struct GetRegionsOKBody {
  std::optional<std::vector<std::optional<models::Region>>> Regions;
};

struct GetRegionsRegionNameZonesOKBody {
  std::optional<std::vector<std::optional<models::Zone>>> Zones;
};

// Names the region whose zones are listed. Showing one region takes the shared NameParams instead,
// and its path spells the placeholder {name}, not {region_name}.
struct GetRegionsRegionNameZonesParams {
  std::string RegionName;
};

// Both names are needed, because a zone is addressed underneath its region.
struct GetRegionsRegionNameZonesZoneNameParams {
  std::string RegionName;
  std::string ZoneName;
};

}  // namespace client::geography

// Specialized outside client::geography, since the enclosing namespace must also enclose
// platform::json, and ahead of the operations that use the type.
template <>
struct platform::json::RecordTraits<client::geography::GetRegionsOKBody> {
  using R = client::geography::GetRegionsOKBody;
  // The list is marked Always and Required. The JSON key is plain "regions", while the path puts
  // the name of the result in front of it.
  static constexpr auto kFields = std::tuple{
      Field("regions", &R::Regions).Always().Required().Path("getRegionsOK.regions"),
  };
};

template <>
struct platform::json::RecordTraits<client::geography::GetRegionsRegionNameZonesOKBody> {
  using R = client::geography::GetRegionsRegionNameZonesOKBody;
  static constexpr auto kFields = std::tuple{
      Field("zones", &R::Zones).Always().Required().Path("getRegionsRegionNameZonesOK.zones"),
  };
};

template <>
struct platform::json::RecordTraits<client::geography::GetRegionsRegionNameZonesParams> {
  using R = client::geography::GetRegionsRegionNameZonesParams;
  // The field name includes the braces and must match the placeholder in the path of
  // kGetRegionsRegionNameZones exactly.
  static constexpr auto kFields = std::tuple{Field("{region_name}", &R::RegionName)};
};

template <>
struct platform::json::RecordTraits<client::geography::GetRegionsRegionNameZonesZoneNameParams> {
  using R = client::geography::GetRegionsRegionNameZonesZoneNameParams;
  // With region r1 and zone z1 these two fields make the path /regions/r1/zones/z1.
  static constexpr auto kFields = std::tuple{
      Field("{region_name}", &R::RegionName),
      Field("{zone_name}", &R::ZoneName),
  };
};

namespace client::geography {

using GetRegionsParams = NoParams;
using GetRegionsNameParams = NameParams;

using GetRegionsOK = Decoded<GetRegionsOKBody>;
using GetRegionsInternalServerError = ErrorRecord;
using GetRegionsNameOK = Decoded<models::Region>;
using GetRegionsNameNotFound = ErrorRecord;
using GetRegionsNameInternalServerError = ErrorRecord;
using GetRegionsRegionNameZonesOK = Decoded<GetRegionsRegionNameZonesOKBody>;
using GetRegionsRegionNameZonesNotFound = ErrorRecord;
using GetRegionsRegionNameZonesInternalServerError = ErrorRecord;
using GetRegionsRegionNameZonesZoneNameOK = Decoded<models::Zone>;
using GetRegionsRegionNameZonesZoneNameNotFound = ErrorRecord;
using GetRegionsRegionNameZonesZoneNameInternalServerError = ErrorRecord;

// Lists only 500: the path names no single region, so there is no 404 to map as in the other three
// operations.
inline constexpr Operation<GetRegionsParams, GetRegionsOK> kGetRegions{.name = "GetRegions",
                                                                       .method = Method::kGet,
                                                                       .path = "/regions",
                                                                       .success = 200,
                                                                       .errors = {500}};
inline constexpr Operation<GetRegionsNameParams, GetRegionsNameOK> kGetRegionsName{
    .name = "GetRegionsName",
    .method = Method::kGet,
    .path = "/regions/{name}",
    .success = 200,
    .errors = {404, 500}};
// The 404 here concerns the region in the path; a known region without zones can still be
// expressed as an empty list under 200.
inline constexpr Operation<GetRegionsRegionNameZonesParams, GetRegionsRegionNameZonesOK>
    kGetRegionsRegionNameZones{.name = "GetRegionsRegionNameZones",
                               .method = Method::kGet,
                               .path = "/regions/{region_name}/zones",
                               .success = 200,
                               .errors = {404, 500}};
inline constexpr Operation<GetRegionsRegionNameZonesZoneNameParams,
                           GetRegionsRegionNameZonesZoneNameOK>
    kGetRegionsRegionNameZonesZoneName{.name = "GetRegionsRegionNameZonesZoneName",
                                       .method = Method::kGet,
                                       .path = "/regions/{region_name}/zones/{zone_name}",
                                       .success = 200,
                                       .errors = {404, 500}};

// Lets the method signatures below name only the record of a success; a failure travels in the
// same platform::Result.
template <class T>
using Result = platform::Result<T>;

// Every geography operation, in name order: what Client may send, and what the record tests
// walk.
inline constexpr std::tuple kOperations{&kGetRegions, &kGetRegionsName, &kGetRegionsRegionNameZones,
                                        &kGetRegionsRegionNameZonesZoneName};

// A typed front over ClientBase, which supplies the constructors and Call. Each method passes its
// operation as a template argument, so the request is fixed at compile time and only the
// parameters vary at run time. A new operation needs its constant, an entry in kOperations and a
// method here.
class Client : public ClientBase<kOperations> {
 public:
  using ClientBase::ClientBase;

  // GetRegionsParams is the shared NoParams, yet it is still passed, which keeps all four methods
  // in the same form.
  Result<GetRegionsOK> GetRegions(const GetRegionsParams& p) { return Call<kGetRegions>(p); }
  Result<GetRegionsNameOK> GetRegionsName(const GetRegionsNameParams& p) {
    return Call<kGetRegionsName>(p);
  }
  Result<GetRegionsRegionNameZonesOK> GetRegionsRegionNameZones(
      const GetRegionsRegionNameZonesParams& p) {
    return Call<kGetRegionsRegionNameZones>(p);
  }
  Result<GetRegionsRegionNameZonesZoneNameOK> GetRegionsRegionNameZonesZoneName(
      const GetRegionsRegionNameZonesZoneNameParams& p) {
    return Call<kGetRegionsRegionNameZonesZoneName>(p);
  }
};

// The caller owns the returned client. The base URL is taken by value and moved on, so a temporary
// string is not copied at this step.
inline std::unique_ptr<Client> NewClient(sdk::plugin::PluginContext& context,
                                         platform::http::Transport* http_client,
                                         std::string base_url) {
  return MakeClient<Client>(context, http_client, std::move(base_url));
}

}  // namespace client::geography
