// For tests only: a step that OpenLog takes between its look at the name and its open, so that a
// test can change what stands at the name at that very moment, every time, without a race.
#pragma once

#include <functional>

namespace platform::terminal::seam {

// Every OpenLog from now on runs `step` just before it opens the name; an empty one ends that.
void BetweenLookAndOpen(std::function<void()> step);

}  // namespace platform::terminal::seam
