/*
 * Tells the scene in one coroutine built on a repeated pattern: a whole object is switched off,
 * its broken twin is switched on in the same step, and the twin's pieces are released one by one
 * by index. The flower and the photo break before the prediction, the heart after it, along with
 * the camera shots. Clips, tears and storm are timed by the same waits, so a changed wait moves
 * everything after it.
 */
#include "game/levels/level21/Level21.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/shared/pieces.h"

namespace game {

engine::Sequence Level21::Set_1() {
    co_await engine::wait(0.5);
    anim_S1->set_trigger("1");
    co_await engine::wait(1.5);
    anim_S2->set_trigger("2");
    co_await engine::wait(1.6);
    // The swap has no wait inside it, so there is no moment with both flowers or neither. The twin
    // is switched on before its first piece is released.
    hoa->set_active(false);
    ex_Hoa->set_active(true);
    release_piece(*ex_Hoa, 0);
    co_await engine::wait(1);
    release_piece(*ex_Hoa, 1);
    co_await engine::wait(1);
    anim_S1->set_trigger("3");
    release_piece(*ex_Hoa, 2);
    co_await engine::wait(0.5);
    release_piece(*ex_Hoa, 3);
    co_await engine::wait(0.6);
    // Pieces 4 and 5 go together, so seven pieces take six steps, from 3.6 s to 7.3 s after the
    // start.
    release_piece(*ex_Hoa, 4);
    release_piece(*ex_Hoa, 5);
    co_await engine::wait(0.6);
    release_piece(*ex_Hoa, 6);
    co_await engine::wait(0.6);
    anim_S2->set_trigger("1");
    co_await engine::wait(1.5);
    anim_S1->set_trigger("2");
    co_await engine::wait(1.8);
    ig->set_active(false);
    ex_Ig->set_active(true);
    release_piece(*ex_Ig, 0);
    co_await engine::wait(1.2);
    release_piece(*ex_Ig, 1);
    co_await engine::wait(1);
    ex_Quat1->set_loop(true);
    ex_Quat2->set_loop(true);
    co_await engine::wait(0.6);
    anim_S1->set_trigger("1");
    co_await engine::wait(0.6);
    anim_S2->set_trigger("3");
    co_await engine::wait(0.6);
    ex_Quat2->game_object().set_active(false);  // and on again: the storm flares up anew
    ex_Quat2->game_object().set_active(true);
    co_await engine::wait(2.8);
    anim_S1->set_trigger("1");
    anim_S2->set_trigger("1");
    co_await engine::wait(1.3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(3.6);
    anim_S1->set_trigger("1");
    anim_S2->set_trigger("1");
    Manager_Canvas::Instance->Set_Camera_Level21(anim_Camera, 2);
    // The heart breaks 3.6 s of game time after the choice, in the same step as the first camera
    // shot. Unlike the flower and the photo, it holds for 0.2 s before its first piece goes.
    heart->set_active(false);
    ex_Heart->set_active(true);
    co_await engine::wait(0.2);
    release_piece(*ex_Heart, 0);
    co_await engine::wait(0.8);
    khoc2->set_active(true);
    co_await engine::wait(1.3);
    release_piece(*ex_Heart, 1);
    co_await engine::wait(0.4);
    release_piece(*ex_Heart, 2);
    co_await engine::wait(0.8);
    khoc3->set_active(true);
    khoc4->set_active(true);
    co_await engine::wait(1);
    // The two are switched off as the shot changes, and neither is given a clip after this.
    // ex_Heart stays on, for its pieces 3 to 6 are still to be released.
    s1->set_active(false);
    s2->set_active(false);
    Manager_Canvas::Instance->Set_Camera_Level21(anim_Camera, 1);
    co_await engine::wait(0.2);
    release_piece(*ex_Heart, 3);
    co_await engine::wait(0.4);
    release_piece(*ex_Heart, 4);
    co_await engine::wait(0.4);
    release_piece(*ex_Heart, 5);
    co_await engine::wait(0.2);
    release_piece(*ex_Heart, 6);
    co_await engine::wait(2);
    Manager_Canvas::Instance->Set_Camera_Level21(anim_Camera, 3);
    co_await engine::wait(3.5);
    Delay_Set_Result();
}

void Level21::describe_type() {
    describe_level<Level21>("Level21")
        .field("anim_S1", &Level21::anim_S1)
        .field("anim_S2", &Level21::anim_S2)
        .field("ex_Hoa", &Level21::ex_Hoa)
        .field("ex_Heart", &Level21::ex_Heart)
        .field("ex_Ig", &Level21::ex_Ig)
        .children("ex_Hoa", &Level21::ex_Hoa, 7)  // released piece by piece, by index
        .children("ex_Heart", &Level21::ex_Heart, 7)
        .children("ex_Ig", &Level21::ex_Ig, 2)
        .field("hoa", &Level21::hoa)
        .field("ig", &Level21::ig)
        .field("heart", &Level21::heart)
        .field("anim_Camera", &Level21::anim_Camera)
        .field("ex_Quat1", &Level21::ex_Quat1)
        .field("ex_Quat2", &Level21::ex_Quat2)
        .field("s1", &Level21::s1)
        .field("s2", &Level21::s2)
        .field("khoc2", &Level21::khoc2)
        .field("khoc3", &Level21::khoc3)
        .field("khoc4", &Level21::khoc4)
        .sequence("Set_1", &Level21::Set_1)
        .add();
}

}  // namespace game
