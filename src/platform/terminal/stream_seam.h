// For tests only: OpenLog with a step that it takes between its look at the name and its open,
// so that a test can change what stands at the name at that very moment, every time, without a
// race.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/terminal/stream.h"

namespace platform::terminal::seam {

// OpenLog(path), running `between_look_and_open`, when it is set, just before it opens the name.
Result<std::unique_ptr<FileWriter>> OpenLog(const std::string& path,
                                            const std::function<void()>& between_look_and_open);

}  // namespace platform::terminal::seam
