#include "game/register.h"

namespace game {

// Each subsystem adds its own register call here.
void register_game_types() {}

}  // namespace game
