/*
 * Hands four calls on to the level, one to one, and keeps no state, so the order of the shapes
 * rests on the order of the calls. level2 must be set before the first, since it is used
 * unchecked.
 */
#include "game/levels/level2/S1_Level2.h"

#include "engine/io/describe.h"
#include "game/levels/level2/Level2.h"

namespace game {

void S1_Level2::Set_Borring1() { level2->Set_Borring_1(); }
void S1_Level2::Set_Borring2() { level2->Set_Borring_2(); }
void S1_Level2::Set_Borring3() { level2->Set_Borring_3(); }
void S1_Level2::Set_Borring4() { level2->Set_Borring_4(); }

void S1_Level2::describe_type() {
    engine::describe<S1_Level2>("S1_Level2")
        .field("level2", &S1_Level2::level2)
        .op("Set_Borring1", &S1_Level2::Set_Borring1)
        .op("Set_Borring2", &S1_Level2::Set_Borring2)
        .op("Set_Borring3", &S1_Level2::Set_Borring3)
        .op("Set_Borring4", &S1_Level2::Set_Borring4)
        .add();
}

}  // namespace game
