#include "game/levels/level17/Level17.h"
#include "game/register.h"

namespace game {

void register_levels() { Level17::describe_type(); }

}  // namespace game
