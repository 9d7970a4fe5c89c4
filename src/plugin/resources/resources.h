// The plug-in's embedded catalogues, one per locale at "plugin/i18n/resources/<locale>.all.json".
#pragma once

#include "platform/assets/assets.h"

namespace plugin::resources {

// The table of `Asset` and `AssetNames`, written at build time from the catalogue sources
// (cmake/assets.cmake) and read in place.
const platform::assets::Table& Table();

}  // namespace plugin::resources
