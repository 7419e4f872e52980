/*
 * Runs the level as a chain of timed sequences joined by walks. Set_1, Set_2 and Set_3 each end by
 * showing s1 and raising one walk flag; update then moves s1 and, on arrival, drops the flag and
 * starts the next sequence by name. Set_4 raises no flag and closes the chain with the prediction
 * and the result. The figures s1 and s3 stand for the same boy, so the swap helpers keep one shown
 * and the other hidden.
 */
#include "game/levels/level7/Level7.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level7/Ex_Level7.h"
#include "game/levels/standard_mover.h"

namespace game {

using engine::wait;

// The position is set first, so s3 is already in place when it becomes active. s1 is hidden but
// not moved, and its next walk carries on from where the last one ended.
void Level7::swap_in_standing(const engine::Transform& at) {
    s3->transform().set_world_position(at.world_position());
    s3->set_active(true);
    s1->set_active(false);
}

// No position is set here: s1 comes back where its last walk left it, or at its scene place the
// first time.
void Level7::swap_in_walking() {
    s1->set_active(true);
    s3->set_active(false);
}

engine::Sequence Level7::Set_1() {
    co_await wait(0.3);
    anim_S3->set_trigger("1");
    co_await wait(0.2);
    anim_S2->set_trigger("1");
    co_await wait(0.2);
    anim_S4->set_trigger("1");
    co_await wait(0.8);
    anim_S3->set_trigger("2");
    co_await wait(0.8);
    anim_S2->set_trigger("2");
    co_await wait(0.8);
    // The first cube comes 3.1 s into the sequence (0.3 + 0.2 + 0.2 + 3 × 0.8); the later rounds
    // have their own waits, so each must be matched to the tower by itself.
    anim_Box->set_trigger("1");
    co_await wait(0.8);
    anim_S2->set_trigger("4");
    co_await wait(0.8);
    anim_S4->set_trigger("3");
    co_await wait(0.5);
    swap_in_walking();
    anim_S1->set_trigger("1");
    // Raised last, once the round is over and s1 is shown, because the arrival starts Set_2 and
    // the two rounds must not overlap on the same animators.
    isMove_S2_1 = true;
}

engine::Sequence Level7::Set_2() {
    swap_in_standing(*point_S3_2);
    anim_Thanh->set_trigger("2");
    anim_S3->set_trigger("1");
    co_await wait(0.2);
    anim_S2->set_trigger("1");
    co_await wait(0.2);
    anim_S4->set_trigger("7");
    co_await wait(0.8);
    anim_S3->set_trigger("2");
    co_await wait(0.8);
    anim_S2->set_trigger("2");
    co_await wait(0.8);
    anim_S4->set_trigger("5");
    co_await wait(0.8);
    anim_Box->set_trigger("2");
    co_await wait(0.8);
    anim_S2->set_trigger("4");
    co_await wait(0.8);
    anim_S4->set_trigger("3");
    co_await wait(0.5);
    // A negative x scale mirrors the figure. It is set while s1 is still hidden, so he appears
    // already turned.
    s1->transform().set_local_scale({-1, 1, 1});  // he walks back the other way
    swap_in_walking();
    anim_S1->set_trigger("1");
    isMove_S2_2 = true;
}

engine::Sequence Level7::Set_3() {
    anim_Thanh->set_trigger("3");
    // Here the walking figure stays on for 0.6 + 1 = 1.6 s and plays two triggers of its own
    // before s3 takes its place; in Set_2 the swap comes at once.
    anim_S1->set_trigger("3");
    co_await wait(0.6);
    anim_S1->set_trigger("2");
    co_await wait(1);
    swap_in_standing(*point_S3_3);
    anim_S1->set_enabled(true);
    anim_S3->set_trigger("1");
    co_await wait(0.2);
    anim_S2->set_trigger("1");
    co_await wait(0.2);
    anim_S4->set_trigger("7");
    co_await wait(0.8);
    anim_S3->set_trigger("2");
    co_await wait(0.8);
    anim_S2->set_trigger("2");
    co_await wait(0.8);
    anim_S4->set_trigger("5");
    co_await wait(0.8);
    anim_Box->set_trigger("3");
    co_await wait(0.8);
    anim_S2->set_trigger("4");
    co_await wait(0.8);
    anim_S4->set_trigger("3");
    co_await wait(0.5);
    s1->transform().set_local_scale({-1, 1, 1});  // the same way again: he keeps walking forwards
    swap_in_walking();
    anim_S1->set_trigger("1");
    isMove_S2_3 = true;
}

engine::Sequence Level7::Set_4() {
    swap_in_standing(*point_S3_1);
    anim_Thanh->set_trigger("4");
    anim_S3->set_trigger("4");
    co_await wait(1);
    anim_S3->set_trigger("5");
    co_await wait(1);
    anim_S3->set_trigger("9");
    co_await wait(1);
    anim_S3->set_trigger("1");
    co_await wait(0.4);
    anim_S4->set_trigger("7");
    co_await wait(0.2);
    anim_S2->set_trigger("1");
    co_await wait(0.8);
    anim_S3->set_trigger("2");
    co_await wait(0.8);
    anim_S2->set_trigger("5");
    co_await wait(0.8);
    anim_S4->set_trigger("6");
    co_await wait(1.2);
    // The prediction falls 7.2 s into this sequence, the sum of the waits above.
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await wait(1.6);
    anim_Box->set_trigger("4");
    co_await wait(0.2);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    anim_S2->set_trigger("6");
    anim_S3->set_trigger("6");
    co_await wait(6);
    anim_S2->set_trigger("7");
    anim_S3->set_trigger("7");
    co_await wait(0.1);
    anim_S2->set_trigger("8");
    anim_S3->set_trigger("8");
    // The tears go on in the same step as trigger "8", so they start together with that animation
    // on both figures.
    khoc1->set_active(true);
    khoc2->set_active(true);
    co_await wait(3);
    // The result is asked for 1.6 + 0.2 + 6 + 0.1 + 3 = 10.9 s of game time after the prediction.
    Delay_Set_Result();
}

void Level7::update() {
    // The distance s1 may cover this frame: at speed 2, a frame of 0.02 s gives 0.04 units.
    const float step = speed * game_step();
    // The members are references, so clearing w.moving clears the level's own flag and not a copy.
    struct Walk {
        bool& moving;
        engine::Ref<engine::Transform>& target;
        const char* next;
    };
    // The walks go to point2, point3 and then point1, not in the order of the point numbers.
    Walk walks[] = {{isMove_S2_1, point2, "Set_2"}, {isMove_S2_2, point3, "Set_3"}, {isMove_S2_3, point1, "Set_4"}};
    for (Walk& w : walks) {
        // The mover is called only for a raised flag, and its true result means that s1 has
        // arrived.
        if (!w.moving || !standard_mover_step(s1->transform(), *w.target, step)) continue;
        // Dropped before the next sequence starts, so one arrival starts it once.
        w.moving = false;
        start_sequence(w.next);
    }
}

// The sequence names must stay equal to the strings that update passes to start_sequence.
void Level7::describe_type() {
    Ex_Level7::describe_type();  // the level's companion
    describe_level<Level7>("Level7")
        .field("anim_S1", &Level7::anim_S1)
        .field("anim_S2", &Level7::anim_S2)
        .field("anim_S3", &Level7::anim_S3)
        .field("anim_S4", &Level7::anim_S4)
        .field("anim_Box", &Level7::anim_Box)
        .field("anim_Thanh", &Level7::anim_Thanh)
        .field("point1", &Level7::point1)
        .field("point2", &Level7::point2)
        .field("point3", &Level7::point3)
        .field("speed", &Level7::speed)
        .field("point_S3_1", &Level7::point_S3_1)
        .field("point_S3_2", &Level7::point_S3_2)
        .field("point_S3_3", &Level7::point_S3_3)
        .field("s3", &Level7::s3)
        .field("s1", &Level7::s1)
        .field("khoc1", &Level7::khoc1)
        .field("khoc2", &Level7::khoc2)
        .field("anim_Camera", &Level7::anim_Camera)
        .sequence("Set_1", &Level7::Set_1)
        .sequence("Set_2", &Level7::Set_2)
        .sequence("Set_3", &Level7::Set_3)
        .sequence("Set_4", &Level7::Set_4)
        .add();
}

}  // namespace game
