// Level31: the script of a level that has no story yet. It has no fields and never asks for
// a prediction or a result; the quest dispatcher knows levels 1 to 30 only, so nothing in
// the game calls it. Its scene plays the timeline's animations and stays open until the
// player leaves through the pause or quit panel.
#pragma once

#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level31 : public LevelScript {
public:
    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
