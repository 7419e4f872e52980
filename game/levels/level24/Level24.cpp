/*
 * Plays three scenes in one timed sequence by switching whole animated objects on and off. Each
 * change of scene follows the same order: trigger the fade, wait 1.3 s, turn the old objects off
 * and the new ones on, wait 0.4 s, then start their clips. After the prediction Set_1 swaps two
 * objects for their burst versions and brings in the camera.
 */
#include "game/levels/level24/Level24.h"

#include "game/level_play/Manager_Canvas.h"

namespace game {

engine::Sequence Level24::Set_1() {
    using engine::wait;
    // The phone call.
    anim_S1_Phone->set_trigger("1");
    co_await wait(3.5);
    anim_S1_Phone->set_trigger("2");
    co_await wait(8.5);
    anim_S1_Phone->set_trigger("3");
    co_await wait(0.2);
    khoc_1->set_active(true);
    khoc_2->set_active(true);
    co_await wait(1.4);
    anim_Fade->set_trigger("1");
    co_await wait(1.3);
    // Sweeping alone; the neighbour comes by.
    anim_S1_Phone->game_object().set_active(false);
    anim_S1_Quet->game_object().set_active(true);
    anim_S2->game_object().set_active(true);
    co_await wait(0.4);
    anim_S1_Quet->set_trigger("1");
    anim_S2->set_trigger("1");
    co_await wait(7.6);
    anim_S2->set_trigger("2");
    co_await wait(1.2);
    anim_S1_Quet->set_trigger("2");
    co_await wait(2.8);
    anim_S1_Quet->set_trigger("3");
    co_await wait(2);
    // Same trigger as the first fade, so the fade animator must be able to answer it twice.
    anim_Fade->set_trigger("1");
    co_await wait(1.3);
    // The baby, on a hot night.
    anim_S2->game_object().set_active(false);
    anim_S1_Quet->game_object().set_active(false);
    anim_S2_Quat->game_object().set_active(true);
    anim_S1_BaBy->game_object().set_active(true);
    co_await wait(0.4);
    anim_S2_Quat->set_trigger("1");
    anim_S1_BaBy->set_trigger("1");
    co_await wait(5);
    anim_S1_BaBy->set_trigger("2");
    co_await wait(2);
    anim_S2_Quat->set_trigger("2");
    co_await wait(1.6);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await wait(1.4);
    anim_S1_BaBy->set_trigger("3");
    co_await wait(1.7);
    // Each whole object goes off in the same step as its pieces come on, so the swap has no gap.
    // The throw in Ex_Level_24 happens once, on first waking, so the burst objects must stay off
    // until here.
    hoa->set_active(false);
    ex_Hoa->set_active(true);
    bg->set_active(false);
    ex_Bg->set_active(true);
    co_await wait(1);
    anim_S2_Quat->set_trigger("3");
    co_await wait(2);
    anim_S2_Quat->set_trigger("4");
    co_await wait(1.6);
    anim_S1_BaBy->set_trigger("4");
    co_await wait(0.3);
    // Here 6 comes before 5: the numbers name triggers and do not give their order.
    anim_S2_Quat->set_trigger("6");
    co_await wait(1.3);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await wait(1.5);
    anim_S2_Quat->set_trigger("5");
    co_await wait(3);
    Delay_Set_Result();
}

void Level24::describe_type() {
    describe_level<Level24>("Level24")
        .field("anim_S1_Quet", &Level24::anim_S1_Quet)
        .field("anim_S1_Phone", &Level24::anim_S1_Phone)
        .field("anim_S1_BaBy", &Level24::anim_S1_BaBy)
        .field("anim_S2_Quat", &Level24::anim_S2_Quat)
        .field("anim_S2", &Level24::anim_S2)
        .field("anim_Fade", &Level24::anim_Fade)
        .field("anim_Camera", &Level24::anim_Camera)
        .field("khoc_1", &Level24::khoc_1)
        .field("khoc_2", &Level24::khoc_2)
        .field("hoa", &Level24::hoa)
        .field("ex_Hoa", &Level24::ex_Hoa)
        .field("bg", &Level24::bg)
        .field("ex_Bg", &Level24::ex_Bg)
        .sequence("Set_1", &Level24::Set_1)
        .add();
}

}  // namespace game
