/*
 * Supplies the headings of the region and zone tables from one function-local set that the calls
 * to Get share.
 */
#include "plugin/commands/zu/geography/labels.h"

#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::geography {

using i18n::T;

const Labels& Labels::Get() {
  static i18n::Translated<Labels> labels([] {
    return Labels{
        .Endpoint = T("Endpoint"),
        .Name = T("Name"),
        .Region = T("Region"),
        .Status = T("Status"),
    };
  });
  return labels.Get();
}

}  // namespace plugin::commands::zu::geography
