/*
 * Plays one long scripted scene by splitting it between a timed coroutine and a per-frame mover.
 * Set_1 fires animator triggers, shows and hides objects and switches the isMove flags; update
 * reads those flags and moves s1, s2 and s6 towards their marks. The flags are the only link
 * between the two, so a walk lasts exactly as long as the waits between setting and clearing its
 * flag. Changing one wait therefore changes the distance a walker can cover and delays all that
 * follows.
 */
#include "game/levels/level27/Level27.h"

#include "game/levels/standard_mover.h"

namespace game {

void Level27::update() {
    // No arrival test: each walk is timed by the sequence, and a walker on its mark is held there.
    const float dt = game_step();
    // These tests are independent, so several walkers can move in one frame. Two flags that drive
    // the same object must not be set together: isMoveS1 and isMoveS1_2 would pull s1 towards two
    // marks in the same frame. A step is speed times dt: at speed 2 and dt 0.02 it is 0.04 units.
    if (isMoveS1) standard_mover_step(*s1, *point_Target, speed_S1 * dt);
    if (isMoveS2) standard_mover_step(*s2, *point_Target, speed_S2 * dt);
    if (isMoveS6) standard_mover_step(*s6, *point_Target_S6, speed_S6 * dt);
    if (isMoveS6_2) standard_mover_step(*s6, *point_Target, speed_S6_2 * dt);
    if (isMoveS1_2) standard_mover_step(*s1, *point_Target_S6, speed_S6 * dt);
}

// Whatever stands between two co_awaits runs in one go, so update never sees half of a change.
engine::Sequence Level27::Set_1() {
    isMoveS1 = isMoveS2 = true;
    anim_S1->set_trigger("1");
    anim_S2->set_trigger("1");
    co_await engine::wait(3.5);
    // s2 has walked for 3.5 s; s1 keeps its flag for 1.3 s more, 4.8 s in all.
    isMoveS2 = false;
    anim_S2->set_trigger("2");
    co_await engine::wait(1.3);
    s1->set_local_scale({-0.7f, 0.7f, 0});  // he turns his back on her
    isMoveS1 = false;
    anim_S1->set_trigger("2");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("3");
    co_await engine::wait(0.5);
    anim_S1->set_trigger("3");
    co_await engine::wait(0.2);
    anim_S1->set_trigger("4");
    ex_Quat->set_active(true);
    co_await engine::wait(1.3);
    anim_S2->set_trigger("4");
    co_await engine::wait(2.5);
    anim_S1->set_trigger("5");
    co_await engine::wait(1);
    s1->set_local_scale({0.7f, 0.7f, 0});
    isMoveS1 = true;  // he is on point_Target already: this walk moves nothing
    anim_S1->set_trigger("6");
    co_await engine::wait(3);
    anim_Fade->set_trigger("1");
    co_await engine::wait(1);
    // Hidden 1 s after the fade was triggered. isMoveS1 stays set, so update goes on stepping s1
    // until the flag is cleared below.
    s1->game_object().set_active(false);
    anim_S2->set_trigger("5");
    co_await engine::wait(2.5);
    isMoveS6 = true;
    anim_S6->set_trigger("1");
    co_await engine::wait(4);
    isMoveS6 = false;
    anim_S6->set_trigger("2");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("3");
    co_await engine::wait(1);
    anim_S2->set_trigger("6");
    co_await engine::wait(1);
    anim_S2->set_trigger("7");
    co_await engine::wait(0.3);
    anim_S6->set_trigger("4");
    co_await engine::wait(0.3);
    // A second stretch of the same walk, up to 3 s, from wherever the first 4 s left s6.
    isMoveS6 = true;
    anim_S6->set_trigger("6");
    co_await engine::wait(3);
    anim_S6->set_trigger("5");
    isMoveS6 = false;
    co_await engine::wait(0.3);
    anim_S2->set_trigger("8");
    co_await engine::wait(1);
    // The follower runs for 2.5 s (2 + 0.5), through the next two s6 triggers, and then leaves its
    // object in place.
    follow_27->set_enabled(true);
    anim_S2->set_trigger("9");
    anim_S6->set_trigger("6");
    co_await engine::wait(2);
    anim_S6->set_trigger("7");
    co_await engine::wait(0.5);
    follow_27->set_enabled(false);
    co_await engine::wait(0.5);
    anim_S2->set_trigger("10");
    co_await engine::wait(1);
    anim_S2->set_trigger("11");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("12");
    co_await engine::wait(0.5);
    anim_S6->set_trigger("9");
    co_await engine::wait(0.5);
    // He comes back from the right, placed by point_Target alone (wherever the idle walk left him).
    s1->set_local_scale({-0.7f, 0.7f, 0});
    // Read now rather than stored earlier, so moving the mark in the scene moves the entrance too:
    // a mark at x 1 starts him at x 9.
    engine::Vec3 mark = point_Target->world_position();
    s1->set_world_position({mark.x + 8, mark.y, 0});
    s1->game_object().set_active(true);
    // Must be cleared before the next wait, or update would walk him back to point_Target from his
    // new place.
    isMoveS1 = false;
    co_await engine::wait(0.3);
    // He gets 2.5 s of walking at speed_S6: at speed 2 that is at most 5 units.
    isMoveS1_2 = true;
    anim_S1->set_trigger("1");
    ex_Quat->set_active(false);
    co_await engine::wait(2.5);
    isMoveS1_2 = false;
    anim_S1->set_trigger("7");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("8");
    co_await engine::wait(0.32);
    anim_S6->set_trigger("10");
    co_await engine::wait(1.3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.5);
    anim_S2->set_trigger("13");
    co_await engine::wait(1);
    anim_S6->set_trigger("11");
    co_await engine::wait(1.3);
    anim_S6->set_trigger("12");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("11");
    co_await engine::wait(4);
    Delay_Set_Result();
}

// Fields and the sequence are bound to strings here; a renamed member needs its line changed as
// well. The isMove flags are not listed, since only Set_1 sets them.
void Level27::describe_type() {
    describe_level<Level27>("Level27")
        .field("anim_S1", &Level27::anim_S1)
        .field("anim_S2", &Level27::anim_S2)
        .field("anim_S6", &Level27::anim_S6)
        .field("anim_Fade", &Level27::anim_Fade)
        .field("speed_S1", &Level27::speed_S1)
        .field("speed_S2", &Level27::speed_S2)
        .field("speed_S6", &Level27::speed_S6)
        .field("speed_S6_2", &Level27::speed_S6_2)
        .field("s2", &Level27::s2)
        .field("s1", &Level27::s1)
        .field("s6", &Level27::s6)
        .field("point_Target", &Level27::point_Target)
        .field("point_Target_S6", &Level27::point_Target_S6)
        .field("ex_Quat", &Level27::ex_Quat)
        .field("trans_Follow", &Level27::trans_Follow)
        .field("trans_Target", &Level27::trans_Target)
        .field("follow_27", &Level27::follow_27)
        .sequence("Set_1", &Level27::Set_1)
        .add();
    Follow_27::describe_type();  // the level's companion
}

}  // namespace game
