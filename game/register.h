// Registers every game component and data type with the engine's type registry.
#pragma once

namespace game {
void register_game_types();
}
