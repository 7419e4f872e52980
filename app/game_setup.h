// What every way of running the game shares: the registered types.
#pragma once

namespace app {
// Registers the engine's and the game's component and data types (idempotent).
void register_all_types();
}  // namespace app
