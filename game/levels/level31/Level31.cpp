#include "game/levels/level31/Level31.h"

#include "engine/io/describe.h"

namespace game {

void Level31::Set_Quest_Unit(int index) {
    if (index == 1) start_sequence("Set_1");
}

engine::Sequence Level31::Set_1() { co_await engine::wait(0.3); }

void Level31::describe_type() {
    engine::describe<Level31>("Level31")
        .op("Set_Quest_Unit", &Level31::Set_Quest_Unit)
        .sequence("Set_1", &Level31::Set_1)
        .add();
}

}  // namespace game
