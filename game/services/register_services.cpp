#include "game/register.h"

namespace game {

void register_services() {}

}  // namespace game
