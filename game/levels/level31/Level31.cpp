/*
 * Registers a level whose one sequence waits 0.3 s and ends, changing nothing.
 */
#include "game/levels/level31/Level31.h"

namespace game {

engine::Sequence Level31::Set_1() { co_await engine::wait(0.3); }

void Level31::describe_type() {
    describe_level<Level31>("Level31", Callbacks::Neither)
        .sequence("Set_1", &Level31::Set_1)
        .add();
}

}  // namespace game
