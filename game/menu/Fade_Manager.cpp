/*
 * Picks one of three scene loads from two Manager_Level flags, which must be set before the cover
 * animation ends.
 */
#include "game/menu/Fade_Manager.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"
#include "game/menu/Manager_Shop.h"

namespace game {

void Fade_Manager::Set_Play() {
    // Tested first, so leaving wins even while isGamePlay is still true.
    if (manager_Level->is_ExitGame)
        runtime().load_scene("Start");
    else if (manager_Level->isGamePlay)
        manager_Level->Set_Play_Level_GamePlay();
    else
        Manager_Shop::Instane->loading->Set_Play();
}

void Fade_Manager::describe_type() {
    engine::describe<Fade_Manager>("Fade_Manager")
        .field("manager_Level", &Fade_Manager::manager_Level)
        .op("Set_Play", &Fade_Manager::Set_Play)
        .add();
}

}  // namespace game
