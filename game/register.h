// Registers every game component and data type with the engine's type registry.
#pragma once

namespace game {
void register_game_types();

// One per subsystem, each defined in its own folder.
void register_level_play();
void register_menu();
void register_audio();
void register_services();
void register_levels();
void register_texts();
}  // namespace game
