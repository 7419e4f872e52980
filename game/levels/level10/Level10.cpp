/*
 * Plays the match as a relay between sequences and the per-frame mover. A sequence raises a walk
 * flag, update moves that figure while the flag is up, and reaching the mark lowers it and starts
 * the next sequence. Set_5 breaks the pattern: it starts while the second rival is still walking
 * home. It also holds the prediction and the result, and raises the flag of the judge's walk,
 * which starts nothing when it ends.
 */
#include "game/levels/level10/Level10.h"

#include "engine/core/math.h"
#include "game/levels/standard_mover.h"

namespace game {

// The first rival sets off after 3 + 3 + 0.2 + 0.5 + 0.2 = 6.9 s.
engine::Sequence Level10::Set_1() {
    anim_7->set_trigger("3");
    anim_3->set_trigger("3");
    anim_6->set_trigger("3");
    ex_Quat_S7->set_active(true);
    ex_Quat_S3->set_active(true);
    ex_Quat_S6->set_active(true);
    co_await engine::wait(3);
    anim_2->set_trigger("2");
    co_await engine::wait(3);
    anim_7->set_trigger("11");
    co_await engine::wait(0.2);
    // An x scale of 0.8 faces him for the way out and -0.8, in Set_2, for the way back; Set_3 and
    // Set_4 turn s3 in the same manner.
    s7->set_local_scale({0.8f, 0.8f, 1});
    anim_7->set_trigger("10");
    co_await engine::wait(0.5);
    anim_7->set_trigger("2");
    co_await engine::wait(0.2);
    ex_Quat_S7->set_active(false);
    anim_7->set_trigger("4");
    // From here the mover has the walk, and its arrival, not a wait, starts Set_2, so the walk may
    // take longer or shorter as speed changes.
    isMove_S7_1 = true;
}

engine::Sequence Level10::Set_2() {
    anim_7->set_trigger("5");
    co_await engine::wait(0.4);
    s7->set_local_scale({-0.8f, 0.8f, 1});  // turns for home
    anim_7->set_trigger("7");
    // The walk home begins while this sequence still has 0.4 s to run; a walk shorter than that
    // would start Set_3 before the rock's trigger below.
    isMove_S7_2 = true;
    rock1->set_active(false);
    co_await engine::wait(0.4);
    anim_Rock->set_trigger("1");
}

// The first stone lands after 0.2 + 0.2 + 0.2 + 2 = 2.6 s. The second rival sets off at 2.6 + 5 +
// 0.9 = 8.5 s, the 0.9 being his turn and start.
engine::Sequence Level10::Set_3() {
    anim_7->set_trigger("8");
    co_await engine::wait(0.2);
    anim_2->set_trigger("3");
    co_await engine::wait(0.2);
    anim_2->set_trigger("4");
    co_await engine::wait(0.2);
    anim_7->set_trigger("9");
    co_await engine::wait(2);
    rock1_Land->set_active(true);
    anim_7->set_trigger("12");
    co_await engine::wait(5);
    anim_3->set_trigger("10");
    co_await engine::wait(0.2);
    ex_Quat_S3->set_active(false);
    s3->set_local_scale({0.8f, 0.8f, 1});
    anim_3->set_trigger("11");
    co_await engine::wait(0.5);
    anim_3->set_trigger("2");
    co_await engine::wait(0.2);
    anim_3->set_trigger("4");
    isMove_S3_1 = true;
}

engine::Sequence Level10::Set_4() {
    anim_3->set_trigger("6");
    co_await engine::wait(0.4);
    s3->set_local_scale({-0.8f, 0.8f, 1});
    anim_Rock->game_object().set_active(false);
    anim_3->set_trigger("7");
    isMove_S3_2 = true;
    rock1->set_active(false);
}

// Counted from the near arrival, the second stone lands after 0.8 + 1.3 + 1.3 = 3.4 s and the
// prediction comes at 3.4 + 0.5 + 1 + 1.5 = 6.4 s.
engine::Sequence Level10::Set_5() {
    anim_2->set_trigger("7");
    co_await engine::wait(0.8);
    anim_3->set_trigger("9");
    co_await engine::wait(1.3);
    anim_2->set_trigger("15");
    co_await engine::wait(1.3);
    ex_Quat_S6->set_active(false);
    rock2_Land->set_active(true);
    anim_3->set_trigger("12");
    co_await engine::wait(0.5);
    anim_6->set_trigger("2");
    co_await engine::wait(1);
    anim_2->set_trigger("14");
    co_await engine::wait(1.5);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.8);
    anim_7->set_trigger("13");
    anim_3->set_trigger("13");
    anim_6->set_trigger("4");
    co_await engine::wait(2);
    anim_2->set_trigger("8");
    co_await engine::wait(2);
    anim_2->set_trigger("9");
    co_await engine::wait(1.8);
    anim_2->set_trigger("10");
    co_await engine::wait(2);
    anim_2->set_trigger("11");
    co_await engine::wait(1.5);
    anim_7->set_trigger("14");
    anim_3->set_trigger("15");
    anim_6->set_trigger("6");
    co_await engine::wait(2.5);
    co_await engine::wait(0.1);
    anim_2->set_trigger("12");
    co_await engine::wait(1);
    // The judge is exchanged for a separate figure, s2_Walk_Cup, with no wait between the two
    // lines, so there is no gap with neither shown. It is this second figure that the mover walks
    // off.
    s2->game_object().set_active(false);
    s2_Walk_Cup->game_object().set_active(true);
    anim_Walk_Cup->set_trigger("1");
    // The walk runs beside the remaining waits: the result is called 3 + 4 = 7 s from here,
    // whether or not the judge has reached point_S2_1.
    isMove_S2 = true;
    co_await engine::wait(3);
    anim_7->set_trigger("15");
    anim_3->set_trigger("14");
    anim_6->set_trigger("5");
    co_await engine::wait(4);
    Delay_Set_Result();
}

void Level10::Set_Dis_Cup() { cup->set_active(false); }

void Level10::update() {
    const float step = speed * game_step();
    if (isMove_S7_1 && standard_mover_step(*s7, *point_S7_2, step)) {
        // The flag goes down before the sequence starts; left up, it could start Set_2 again on
        // the next frame. The other arrivals keep the same order.
        isMove_S7_1 = false;
        start_sequence("Set_2");
    }
    if (isMove_S7_2 && standard_mover_step(*s7, *point_S7_1, step)) {
        isMove_S7_2 = false;
        start_sequence("Set_3");
    }
    if (isMove_S3_1 && standard_mover_step(*s3, *point_S3_2, step)) {
        isMove_S3_1 = false;
        start_sequence("Set_4");
    }
    if (isMove_S3_2) {
        // The answer is kept for later because the distance test below must see the position after
        // this frame's move. It measures in the plane only: from 2.03 units away, a step of 0.05
        // leaves 1.98 and starts Set_5 in this frame.
        bool arrived = standard_mover_step(*s3, *point_S3_1, step);
        // The turning point comes while the second rival is still on his way back.
        if (!lock_isMove_S3_2 && engine::distance(s3->world_position().xy(), point_S3_1->world_position().xy()) < 2.0f) {
            // Stays set for good: the distance remains under 2 for the rest of the walk, and
            // without the lock every frame of it would start another Set_5.
            lock_isMove_S3_2 = true;
            start_sequence("Set_5");
        }
        if (arrived) isMove_S3_2 = false;
    }
    // The judge has his own speed, so changing the rivals' speed leaves his walk alone.
    if (isMove_S2 && standard_mover_step(*s2_Walk_Cup, *point_S2_1, speed_S2 * game_step())) isMove_S2 = false;
}

void Level10::describe_type() {
    // Set_2 to Set_5 are started in update by these very strings, so a renamed sequence must be
    // renamed there too.
    describe_level<Level10>("Level10")
        .field("speed", &Level10::speed)
        .field("speed_S2", &Level10::speed_S2)
        .field("s2", &Level10::s2)
        .field("s7", &Level10::s7)
        .field("s3", &Level10::s3)
        .field("s6", &Level10::s6)
        .field("s2_Walk_Cup", &Level10::s2_Walk_Cup)
        .field("point_S7_1", &Level10::point_S7_1)
        .field("point_S7_2", &Level10::point_S7_2)
        .field("point_S3_1", &Level10::point_S3_1)
        .field("point_S3_2", &Level10::point_S3_2)
        .field("point_S2_1", &Level10::point_S2_1)
        .field("anim_2", &Level10::anim_2)
        .field("anim_7", &Level10::anim_7)
        .field("anim_3", &Level10::anim_3)
        .field("anim_6", &Level10::anim_6)
        .field("anim_Walk_Cup", &Level10::anim_Walk_Cup)
        .field("ex_Quat_S7", &Level10::ex_Quat_S7)
        .field("ex_Quat_S3", &Level10::ex_Quat_S3)
        .field("ex_Quat_S6", &Level10::ex_Quat_S6)
        .field("rock1", &Level10::rock1)
        .field("rock2", &Level10::rock2)
        .field("rock1_Land", &Level10::rock1_Land)
        .field("rock2_Land", &Level10::rock2_Land)
        .field("anim_Rock", &Level10::anim_Rock)
        .field("cup", &Level10::cup)
        .op("Set_Dis_Cup", &Level10::Set_Dis_Cup)
        .sequence("Set_1", &Level10::Set_1)
        .sequence("Set_2", &Level10::Set_2)
        .sequence("Set_3", &Level10::Set_3)
        .sequence("Set_4", &Level10::Set_4)
        .sequence("Set_5", &Level10::Set_5)
        .add();
}

}  // namespace game
