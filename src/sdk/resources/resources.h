// The SDK's embedded catalogues, one per locale at "i18n/resources/<locale>.all.json".
#pragma once

#include "platform/assets/assets.h"

namespace sdk::resources {

// The table of `Asset` and `AssetNames`, written at build time from the catalogue sources
// (cmake/assets.cmake) and read in place.
const platform::assets::Table& Table();

}  // namespace sdk::resources
