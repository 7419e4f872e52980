/*
 * Drives three physics bodies through a timed scene of walks and jumps. Set_1 runs the timeline:
 * it sets walking flags, fires animator triggers and gives single velocity kicks. fixed_update
 * turns each set flag into a velocity on every physics step, while a kick is written once and then
 * left to gravity and contact. The two write the same velocities, so a body's flag has to be off
 * before its kick and stay off until it has landed.
 */
#include "game/levels/level29/Level29.h"

namespace game {

// The walking velocity overwrites whatever the body had. For rb_S5 the backward line comes last
// and would win if both its flags were set; Set_1 clears isMoveS5 long before it sets isMoveS5_1.
void Level29::fixed_update() {
    // Vertical 0 as well: a walking body builds up no fall; a jump clears its flag first.
    if (isMoveS3) rb_S3->set_velocity({speed_Rb, 0});
    if (isMoveS4) rb_S4->set_velocity({speed_Rb, 0});
    if (isMoveS5) rb_S5->set_velocity({speed_Rb, 0});
    if (isMoveS5_1) rb_S5->set_velocity({-speed_Rb, 0});
}

// The number ending a line counts the steps, and a step runs up to its wait. Lines without a wait
// belong to the step that follows: the s3 line before step 27 happens in the same instant as s5's.
engine::Sequence Level29::Set_1() {
    using engine::wait;
    anim_S5->set_trigger("1"); isMoveS5 = true;                       co_await wait(3.5);   // 0
    anim_S5->set_trigger("2"); isMoveS5 = false;                      co_await wait(0.5);   // 1
    anim_S4->set_trigger("1"); isMoveS4 = true;                       co_await wait(1);     // 2
    anim_S5->set_trigger("3");                                        co_await wait(2.4);   // 3
    anim_S5->set_trigger("4");                                        co_await wait(0.7);   // 4
    // s4 stops after 4.1 s of walking (1 + 2.4 + 0.7) and stands for 1.2 s before the kick.
    anim_S4->set_trigger("2"); isMoveS4 = false;                      co_await wait(1);     // 5
    anim_S4->set_trigger("4");                                        co_await wait(0.2);   // 6
    // With the scene's gravity of 30, a kick of 11 rises 11 * 11 / 60, about 2 units, and peaks
    // after 0.37 s, close to the next trigger at 0.4 s.
    rb_S4->set_velocity({3, 11});                                     co_await wait(0.4);   // 7
    anim_S4->set_trigger("5");                                        co_await wait(0.3);   // 8
    anim_S5->set_trigger("5");                                        co_await wait(0.4);   // 9
    // Walking resumes 1.1 s after the kick. Set while the body was still in the air, the flag
    // would zero its fall on every physics step and leave it hanging.
    anim_S4->set_trigger("1"); isMoveS4 = true;                       co_await wait(1.7);   // 10
    // Cleared 0.2 s ahead of the kick; otherwise the next physics step would replace (2.5, 17)
    // with (speed_Rb, 0).
    isMoveS4 = false; anim_S4->set_trigger("4");                      co_await wait(0.2);   // 11
    // The big jump: 17 * 17 / 60 is about 4.8 units, with the peak after 0.57 s.
    rb_S4->set_velocity({2.5f, 17});                                  co_await wait(0.4);   // 12
    anim_S4->set_trigger("5");                                        co_await wait(0.7);   // 13
    // Not cleared again in this sequence: s4 keeps walking to the end.
    anim_S4->set_trigger("1"); isMoveS4 = true;                       co_await wait(0.5);   // 14
    anim_S3->set_trigger("1"); isMoveS3 = true;                       co_await wait(1);     // 15
    anim_S5->set_trigger("3");                                        co_await wait(2);     // 16
    anim_S5->set_trigger("4");                                        co_await wait(1.5);   // 17
    anim_S3->set_trigger("2"); isMoveS3 = false;                      co_await wait(1);     // 18
    anim_S3->set_trigger("4");                                        co_await wait(0.2);   // 19
    // A lower hop than s4's: 8 * 8 / 60 is about 1.1 units.
    rb_S3->set_velocity({3, 8});                                      co_await wait(0.4);   // 20
    anim_S3->set_trigger("5");                                        co_await wait(0.3);   // 21
    anim_S5->set_trigger("5");                                        co_await wait(0.4);   // 22
    anim_S3->set_trigger("1"); isMoveS3 = true;                       co_await wait(1.7);   // 23
    isMoveS3 = false; anim_S3->set_trigger("4");                      co_await wait(0.2);   // 24
    rb_S3->set_velocity({2.5f, 17});                                  co_await wait(0.4);   // 25
    anim_S3->set_trigger("5");                                        co_await wait(0.7);   // 26
    // From here s3 also walks on for the rest of the sequence.
    anim_S3->set_trigger("1"); isMoveS3 = true;
    anim_S5->set_trigger("1"); isMoveS5 = true;                       co_await wait(0.8);   // 27
    anim_S5->set_trigger("2"); isMoveS5 = false;                      co_await wait(1.3);   // 28
    anim_S5->set_trigger("18");                                       co_await wait(0.2);   // 29
    Delay_Set_Predict();  // game time and physics stand still until the player has chosen
    co_await wait(0.2);                                                                     // 30
    // Comes 0.2 s of game time after the choice. isMoveS5 has been off since step 28, so nothing
    // overwrites the kick; it rises about 2.8 units.
    rb_S5->set_velocity({2.5f, 13});                                  co_await wait(0.4);   // 31
    anim_S5->set_trigger("19");                                       co_await wait(0.8);   // 32
    anim_S5->set_trigger("9");                                        co_await wait(0.8);   // 33
    anim_S5->set_trigger("8"); isMoveS5_1 = true;
    s5->set_local_scale({-0.9f, 0.9f, 0});  // mirrored: she faces back the way she came
    // The speed is shared: s3 and s4, still walking, gain 0.5 too. From 2 it becomes 2.5, which
    // takes s5 back at most 1 unit in the 0.4 s of this step.
    speed_Rb += 0.5f;                                                 co_await wait(0.4);   // 34
    isMoveS5_1 = false; anim_S5->set_trigger("9");                    co_await wait(0.3);   // 35
    anim_S5->set_trigger("14");                                       co_await wait(1.1);   // 36
    anim_S5->set_trigger("15");                                       co_await wait(3);     // 37
    anim_S5->set_trigger("16");                                       co_await wait(2);     // 38
    Delay_Set_Result();                                                                     // 39
}

void Level29::describe_type() {
    describe_level<Level29>("Level29")
        .field("speed_S1", &Level29::speed_S1)
        .field("speed_S5", &Level29::speed_S5)
        .field("speed_Rb", &Level29::speed_Rb)
        .field("s3", &Level29::s3)
        .field("s4", &Level29::s4)
        .field("s5", &Level29::s5)
        .field("point_Target_1", &Level29::point_Target_1)
        .field("point_Target_2", &Level29::point_Target_2)
        .field("rb_S3", &Level29::rb_S3)
        .field("rb_S4", &Level29::rb_S4)
        .field("rb_S5", &Level29::rb_S5)
        .field("anim_S3", &Level29::anim_S3)
        .field("anim_S4", &Level29::anim_S4)
        .field("anim_S5", &Level29::anim_S5)
        .sequence("Set_1", &Level29::Set_1)
        .add();
}

}  // namespace game
