/*
 * Calls the registration function of each subsystem, one after another.
 */
#include "game/register.h"

namespace game {

void register_game_types() {
    register_level_play();
    register_menu();
    register_audio();
    register_services();
    register_levels();
    register_texts();
}

}  // namespace game
