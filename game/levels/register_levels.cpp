#include "game/register.h"

namespace game {

void register_levels() {}

}  // namespace game
