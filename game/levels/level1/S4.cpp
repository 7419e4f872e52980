/*
 * Offers one named operation that switches off the object held in ig_Dimond.
 */
#include "game/levels/level1/S4.h"

#include "engine/io/describe.h"

namespace game {

void S4::Set_Dis_Diamond() { ig_Dimond->set_active(false); }

void S4::describe_type() {
    engine::describe<S4>("S4").field("ig_Dimond", &S4::ig_Dimond).op("Set_Dis_Diamond", &S4::Set_Dis_Diamond).add();
}

}  // namespace game
