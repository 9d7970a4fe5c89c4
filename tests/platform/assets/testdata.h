// The catalogues of tests/platform/assets/testdata, written into a ready table by the build as the
// program's own are, at "testdata/<name>.all.json".
#pragma once

#include "platform/assets/assets.h"

namespace platform::assets::testdata {

const platform::assets::Table& Table();

}  // namespace platform::assets::testdata
