// The catalogues of tests/sdk/i18n/testdata, written into a ready table by the build as the
// program's own are, at "testdata/<name>.all.json".
#pragma once

#include "platform/assets/assets.h"

namespace sdk::i18n::testdata {

const platform::assets::Table& Table();

}  // namespace sdk::i18n::testdata
