#include "game/register.h"

namespace game {

void register_menu() {}

}  // namespace game
