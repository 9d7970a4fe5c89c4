// The labels of the region and zone tables, translated together the first time a table is shown,
// and again once the translate function has changed.
#pragma once

#include <string>

#include "plugin/utils/table.h"

namespace plugin::commands::zu::geography {

struct Labels {
  std::string Endpoint;
  std::string Name;
  std::string Region;
  std::string Status;

  static const Labels& Get();
};

template <class R>
using Column = utils::Column<R, Labels>;
template <class R>
using Row = utils::Row<R, Labels>;

}  // namespace plugin::commands::zu::geography
