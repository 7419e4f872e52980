#include "game/register.h"

namespace game {

void register_level_play() {}

}  // namespace game
