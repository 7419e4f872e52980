/*
 * Passes one named call on to the level script, so level10 must be wired before the call arrives.
 */
#include "game/levels/level10/S2_Level10.h"

#include "engine/io/describe.h"

namespace game {

void S2_Level10::Set_Dis_Cup() { level10->Set_Dis_Cup(); }

void S2_Level10::describe_type() {
    engine::describe<S2_Level10>("S2_Level10")
        .field("level10", &S2_Level10::level10)
        .op("Set_Dis_Cup", &S2_Level10::Set_Dis_Cup)
        .add();
}

}  // namespace game
