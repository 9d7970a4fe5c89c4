// A record for the persistor's tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "sdk/cirrane/configuration/persistor.h"

namespace sdk::cirrane::configuration {

// A record whose content is one line of text, written with a mark so that a rewrite shows.
// Content is rejected after it was taken in: "bad..." as JSON of the wrong shape, "syntax..." as
// no JSON, "limit..." for a limit reached.
class Line : public DataInterface {
 public:
  std::string text = "default";
  platform::Result<std::string> Marshal() override { return "written:" + text; }
  platform::Result<void> Unmarshal(std::string_view bytes) override {
    text = std::string(bytes);
    if (text.starts_with("bad")) return platform::MakeError("rejected");
    if (text.starts_with("syntax"))
      return platform::MakeError("no JSON", platform::ErrorKind::kSyntax);
    if (text.starts_with("limit"))
      return platform::MakeError("too deep", platform::ErrorKind::kLimit);
    return {};
  }
};

}  // namespace sdk::cirrane::configuration
