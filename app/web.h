// Play in a browser (the web build only): the saved progress on the browser's persistent
// storage, the window driven by the page's animation frames, the page's back gesture as the
// game's Back key.
#pragma once

#include "app/options.h"

namespace app {
// Loads the saved progress, then starts the game on the page's frame callback and returns;
// the page keeps running it.
int run_in_browser(const Options& options);
}  // namespace app
