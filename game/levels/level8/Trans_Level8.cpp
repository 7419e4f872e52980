/*
 * Lets an animation event start Level8's Set_2 by name, through the level8 reference and the
 * registered operation Step1.
 */
#include "game/levels/level8/Trans_Level8.h"

#include "engine/io/describe.h"
#include "game/levels/level8/Level8.h"

namespace game {

void Trans_Level8::Step1() { level8->start_sequence("Set_2"); }

void Trans_Level8::describe_type() {
    engine::describe<Trans_Level8>("Trans_Level8").field("level8", &Trans_Level8::level8).op("Step1", &Trans_Level8::Step1).add();
}

}  // namespace game
