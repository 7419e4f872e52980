#include "game/register.h"

namespace game {

void register_audio() {}

}  // namespace game
