/*
 * Runs a timed sequence in which two characters are each drawn by a pair of objects, one of the
 * pair being switched off as the other comes on. Triggers go to the animator of whichever object
 * is showing, so a swap and the triggers after it have to stay in order. A single move flag links
 * the sequence to update, which walks s1_1 after the prediction. The result follows 12.46 s after
 * the choice.
 */
#include "game/levels/level13/Level13.h"

#include <stdexcept>

#include "engine/render/render.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level13::Set_1() {
    anim_S5->set_trigger("1");
    co_await engine::wait(0.3);
    ex_Heart->set_active(true);
    co_await engine::wait(1);
    anim_S1->set_trigger("1");
    co_await engine::wait(1.3);
    anim_S2->set_trigger("1");
    co_await engine::wait(0.6);
    // The two objects change places with no wait between the calls, so there is no moment with
    // both or neither. s2_1 then stands in for 16.7 s, until the reverse swap below, and anim_S2_1
    // takes the triggers meanwhile.
    s2->set_active(false);
    s2_1->set_active(true);
    co_await engine::wait(0.4);
    anim_S2_1->set_trigger("1");
    co_await engine::wait(0.6);
    anim_Ev_Cam->set_trigger("1");
    co_await engine::wait(1);
    anim_S1->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S2_1->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S2_1->set_trigger("1");
    co_await engine::wait(0.6);
    // Both snapshots follow the same timing: trigger "1" on anim_S2_1, then 0.6 s later the camera
    // effect. Move the two together, or the flash no longer matches the pose.
    anim_Ev_Cam->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("4");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("4");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("5");
    co_await engine::wait(1.1);
    anim_S1->set_trigger("5");
    co_await engine::wait(1.3);
    anim_S2_1->set_trigger("2");
    co_await engine::wait(1.3);
    // s2 is active again before its animator gets trigger "2", so the trigger goes to the object
    // now on screen.
    s2->set_active(true);
    s2_1->set_active(false);
    anim_S2->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("6");
    co_await engine::wait(0.3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(2.5);
    s1->set_active(false);
    s1_1->set_active(true);
    co_await engine::wait(0.1);
    // The walk lasts at most 0.3 + 1.86 = 2.16 s, which at a speed of 2 is 4.32 units. The flag
    // goes up 0.1 s after the swap, once s1_1 has taken the place of s1.
    isMove_S1_1 = true;
    anim_S1_1->set_trigger("1");
    co_await engine::wait(0.3);
    anim_S5->set_trigger("6");
    co_await engine::wait(1.86);
    isMove_S1_1 = false;  // stops where it is if it has not arrived yet
    anim_S1_1->set_trigger("2");
    co_await engine::wait(0.4);
    heart_S1_1->set_active(true);
    // The renderer is looked up here and not at the start, so a heart without one stops the
    // sequence with an exception late in the story, after the choice. The message names both the
    // level object and the heart, to lead straight to the faulty scene entry.
    auto* broken = heart_S2_1->get_component<engine::SpriteRenderer>();
    if (!broken)
        throw std::runtime_error("Level13 on '" + game_object().path() + "': heart_S2_1 '" + heart_S2_1->path() +
                                 "' has no SpriteRenderer to hide");
    broken->set_enabled(false);  // the object stays active: the cracked heart beneath shows
    co_await engine::wait(1);
    anim_S2->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("7");
    co_await engine::wait(5);
    Delay_Set_Result();
}

void Level13::update() {
    // With the flag down nothing is moved, so s1_1 keeps the position it had when the sequence or
    // the arrival below ended the walk.
    if (!isMove_S1_1) return;
    if (standard_mover_step(s1_1->transform(), *point_S1_1, speed * game_step()))
        isMove_S1_1 = false;
}

void Level13::describe_type() {
    describe_level<Level13>("Level13")
        .field("point_S1_1", &Level13::point_S1_1)
        .field("speed", &Level13::speed)
        .field("anim_S1", &Level13::anim_S1)
        .field("anim_S1_1", &Level13::anim_S1_1)
        .field("anim_S2", &Level13::anim_S2)
        .field("anim_S2_1", &Level13::anim_S2_1)
        .field("anim_S5", &Level13::anim_S5)
        .field("anim_Ev_Cam", &Level13::anim_Ev_Cam)
        .field("ex_Heart", &Level13::ex_Heart)
        .field("s2", &Level13::s2)
        .field("s2_1", &Level13::s2_1)
        .field("s1", &Level13::s1)
        .field("s1_1", &Level13::s1_1)
        .field("heart_S1_1", &Level13::heart_S1_1)
        .field("heart_S2_1", &Level13::heart_S2_1)
        .sequence("Set_1", &Level13::Set_1)
        .add();
}

}  // namespace game
