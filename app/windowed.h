// Windowed play on SDL2: a real window, real time, mouse, touch and keys.
#pragma once

#include "app/options.h"

namespace app {
// Plays until the window closes or the game quits; returns the process exit code.
int run_windowed(const Options& options);
}  // namespace app
