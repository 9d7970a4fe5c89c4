// The links of one walk through a paged list: the page tokens of the VPC lists, the next-page URLs
// of the resource manager. A link that comes back is an error, as the pages would otherwise never
// end.
#pragma once

#include <set>
#include <string>

#include "platform/result.h"

namespace plugin::api::clients {

class PageTrail {
 public:
  // An error when this walk has followed `link` before.
  platform::Result<void> Follow(const std::string& link);

 private:
  std::set<std::string, std::less<>> followed_;
};

}  // namespace plugin::api::clients
