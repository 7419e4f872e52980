/*
 * Plays a long scripted scene in which two characters walk between marks. Set_1 fires triggers and
 * raises flags; update moves the matching character and lowers the flag on arrival, and Set_1
 * lowers a flag itself where a walk is to end by the clock. s2 and s1_Xanh each have an outward
 * and a return flag, and the outward one must be down before the return one goes up. speed is
 * shared by all walks, and Set_1 changes it midway.
 */
#include "game/levels/level26/Level26.h"

#include "engine/core/game_object.h"
#include "game/levels/standard_mover.h"

namespace game {

void Level26::update() {
    float max_step = speed * game_step();
    if (isMoveS2 && standard_mover_step(*s2, *s2_Point_Target_2, max_step)) isMoveS2 = false;
    if (isMoveS1_Xanh && standard_mover_step(*s1_Xanh, *s1_Point_Target_2, max_step)) isMoveS1_Xanh = false;
    if (isMoveS2_1 && standard_mover_step(*s2, *s2_Point_Target_1, max_step)) isMoveS2_1 = false;
    if (isMoveS1_Xanh_1 && standard_mover_step(*s1_Xanh, *s1_Point_Target_1, max_step)) isMoveS1_Xanh_1 = false;
}

engine::Sequence Level26::Set_1() {
    using engine::wait;
    // The first dash, blindfolded, and the warm-up.
    isMoveS2 = true;
    anim_S2->set_trigger("1");
    co_await wait(2.3);
    anim_S2->set_trigger("2");
    isMoveS2 = false;
    co_await wait(1.3);
    anim_S2->set_trigger("3");
    co_await wait(1.3);
    anim_S2->set_trigger("6");
    co_await wait(1);
    anim_S1->set_trigger("1");
    co_await wait(2.2);
    anim_S2->set_trigger("5");
    co_await wait(2.3);
    anim_S2->set_trigger("7");
    co_await wait(2.5);
    // Three runs at the piñata, each ending in a swing that cracks it a stage further.
    anim_S2->set_trigger("8");
    // The first dash used whatever speed was set beforehand; this run uses 2.5, and 2 then holds
    // for everything after it, the girl's walks included. In 3.1 s the boy covers at most 3.1 x
    // 2.5 = 7.75 units, less if he reaches the mark.
    speed = 2.5f;
    isMoveS2 = true;
    co_await wait(3.1);
    anim_S2->set_trigger("9");
    speed = 2;
    isMoveS2 = false;
    co_await wait(0.3);
    anim_S2->set_trigger("10");
    // The crack is tied to the swing by time alone: 1.8 s after the swing trigger in all three
    // rounds. If the swing clip's timing changes, these waits must follow.
    co_await wait(1.8);
    anim_Thanh->set_trigger("1");
    co_await wait(0.3);
    anim_S2->set_trigger("11");
    co_await wait(1.3);
    anim_S1->set_trigger("1");
    co_await wait(2.8);
    anim_S2->set_trigger("12");
    isMoveS2 = true;
    co_await wait(0.52);
    anim_S2->set_trigger("13");
    isMoveS2 = false;
    co_await wait(0.3);
    anim_S2->set_trigger("14");
    co_await wait(1.8);
    anim_Thanh->set_trigger("2");
    co_await wait(0.3);
    anim_S2->set_trigger("15");
    co_await wait(1);
    anim_S2->set_trigger("16");
    co_await wait(1.3);
    anim_S1->set_trigger("2");
    co_await wait(2.8);
    anim_S2->set_trigger("17");
    isMoveS2 = true;
    co_await wait(0.59);
    anim_S2->set_trigger("18");
    isMoveS2 = false;
    co_await wait(0.3);
    anim_S2->set_trigger("19");
    co_await wait(1.8);
    anim_Thanh->set_trigger("3");
    co_await wait(0.3);
    anim_S2->set_trigger("20");
    co_await wait(0.1);
    // The girl in green arrives too late. She waits beyond the widest screen's edge and sets
    // off 1.5 s (three walk cycles) earlier, so every screen sees her hurry in, and in the
    // 16:9 frame she steps in where and when she always did.
    isMoveS1_Xanh = true;
    anim_S1_Xanh->set_trigger("1");
    co_await wait(1.2);
    anim_S2->set_trigger("26");
    co_await wait(0.3);
    co_await wait(1.3);
    anim_S1->set_trigger("1");
    co_await wait(2.7);
    // Stops her after 5.5 s of walking (1.2 + 0.3 + 1.3 + 2.7), at most 11 units at speed 2, if
    // she has not already arrived.
    isMoveS1_Xanh = false;
    anim_S1_Xanh->set_trigger("2");
    co_await wait(1.2);
    anim_S1_Xanh->set_trigger("3");
    co_await wait(1.7);
    anim_S1_Xanh->set_trigger("4");
    co_await wait(1.6);
    anim_S2->set_trigger("21");
    co_await wait(1);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await wait(0.8);
    anim_S2->set_trigger("22");
    co_await wait(2.5);
    anim_S2->set_trigger("23");
    // Negative x mirrors the sprite for the way back. The whole scale is written, so any other
    // size set on s2 is lost.
    s2->set_local_scale({-1, 1, 0});
    isMoveS2_1 = true;
    co_await wait(0.7);
    anim_S1->set_trigger("3");
    co_await wait(0.8);
    anim_S1_Xanh->set_trigger("5");
    co_await wait(1.4);
    anim_S2->set_trigger("24");
    // A halt part way: s2 keeps its place for 1.5 s, then the same flag sends it on from there.
    isMoveS2_1 = false;
    co_await wait(1.2);
    isMoveS1_Xanh_1 = true;
    s1_Xanh->set_local_scale({-1, 1, 0});
    anim_S1_Xanh->set_trigger("6");
    co_await wait(0.3);
    anim_S2->set_trigger("25");
    isMoveS2_1 = true;
    co_await wait(0.6);
    anim_S1->set_trigger("4");
    // Both return walks may still be going during this wait; from here arrival is what lowers
    // their flags.
    co_await wait(4);
    Delay_Set_Result();
}

void Level26::describe_type() {
    describe_level<Level26>("Level26")
        .field("speed", &Level26::speed)
        .field("s2", &Level26::s2)
        .field("s1_Xanh", &Level26::s1_Xanh)
        .field("s2_Point_Target_1", &Level26::s2_Point_Target_1)
        .field("s2_Point_Target_2", &Level26::s2_Point_Target_2)
        .field("s1_Point_Target_1", &Level26::s1_Point_Target_1)
        .field("s1_Point_Target_2", &Level26::s1_Point_Target_2)
        .field("anim_S1", &Level26::anim_S1)
        .field("anim_S1_Xanh", &Level26::anim_S1_Xanh)
        .field("anim_S2", &Level26::anim_S2)
        .field("anim_Thanh", &Level26::anim_Thanh)
        .sequence("Set_1", &Level26::Set_1)
        .add();
}

}  // namespace game
