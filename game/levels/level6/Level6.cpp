/*
 * Plays the whole story from one timed sequence: Set_1 fires animator triggers, shows and hides
 * icons and swaps balloons for bursts, with a wait between steps. Only these waits keep the icons
 * and bursts in step with the scene animation, so changing one shifts every step after it.
 */
#include "game/levels/level6/Level6.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level6/Target_Icon.h"

namespace game {

engine::Sequence Level6::Set_1() {
    anim_Trans->set_trigger("1");
    icon_S2_TucGian->set_trigger("1");
    co_await engine::wait(1.7);
    icon_S2_TucGian->game_object().set_active(false);
    co_await engine::wait(1.5);
    icon_S1_TucGian->set_trigger("1");
    co_await engine::wait(1.7);
    icon_S1_TucGian->game_object().set_active(false);
    co_await engine::wait(1);
    // This icon was hidden after its first showing, so its object goes back on before the trigger
    // is fired.
    icon_S2_TucGian->game_object().set_active(true);
    icon_S2_TucGian->set_trigger("1");
    co_await engine::wait(0.8);
    icon_S2_TucGian->game_object().set_active(false);
    co_await engine::wait(0.2);
    icon_S1_Buon->set_trigger("1");
    co_await engine::wait(2.5);
    anim_Trans->set_trigger("2");
    co_await engine::wait(0.3);
    // The balloon stops being drawn; its object (and the burst below it) stays.
    sprite_Heart1->set_enabled(false);
    ex_Heart1->set_active(true);
    co_await engine::wait(0.3);
    icon_S2_HaHa->set_trigger("1");
    co_await engine::wait(1.3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    // The laugh shows for 1.3 s before the prediction and 1.7 s after it, 3 s of game time in all.
    co_await engine::wait(1.7);
    icon_S2_HaHa->game_object().set_active(false);
    co_await engine::wait(4.5);
    // The second burst comes 1.7 + 4.5 = 6.2 s of game time after the prediction.
    sprite_Heart2->set_enabled(false);
    ex_Heart2->set_active(true);
    co_await engine::wait(1);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(10.3);
    Delay_Set_Result();
}

void Level6::describe_type() {
    Target_Icon::describe_type();  // the level's companion
    describe_level<Level6>("Level6")
        .field("anim_Trans", &Level6::anim_Trans)
        .field("icon_S1_TucGian", &Level6::icon_S1_TucGian)
        .field("icon_S1_Buon", &Level6::icon_S1_Buon)
        .field("icon_S2_TucGian", &Level6::icon_S2_TucGian)
        .field("icon_S2_HaHa", &Level6::icon_S2_HaHa)
        .field("sprite_Heart1", &Level6::sprite_Heart1)
        .field("sprite_Heart2", &Level6::sprite_Heart2)
        .field("ex_Heart1", &Level6::ex_Heart1)
        .field("ex_Heart2", &Level6::ex_Heart2)
        .field("anim_Camera", &Level6::anim_Camera)
        .sequence("Set_1", &Level6::Set_1)
        .add();
}

}  // namespace game
