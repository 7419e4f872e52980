/*
 * Walks six figures to their marks on a timetable. Set_1 moves nobody itself: between waits it
 * raises flags and plays clips, while update carries whoever's flag is up and lowers the flag on
 * arrival. The isMove flags are the link between the two, so a change to a wait also changes how
 * long a walk may last.
 */
#include "game/levels/level18/Level18.h"

#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level18::Set_1() {
    // All six get their clip at once, though the flags below go up a second apart.
    for (auto* a : {&anim_S6, &anim_S5, &anim_S3, &anim_S6_2, &anim_S4, &anim_S2}) (*a)->set_trigger("1");
    isMoveS6 = true;
    co_await engine::wait(1);
    isMoveS5 = true;
    co_await engine::wait(1);
    isMoveS3 = true;
    co_await engine::wait(1);
    isMoveS6_2 = true;
    co_await engine::wait(1);
    isMoveS4 = true;
    co_await engine::wait(1);
    isMoveS2_1 = true;
    co_await engine::wait(11);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.5);
    // The flag must be down before isMoveS2_2 goes up, or update would step s2 towards both marks
    // in the same frame.
    isMoveS2_1 = false;  // he stops here, arrived or not
    anim_S2->set_trigger("2");
    co_await engine::wait(3.3);
    s2->set_local_scale({-1, 1, 0});  // turned round (the design's depth scale of 0 is kept)
    isMoveS2_2 = true;
    anim_S2->set_trigger("1");
    co_await engine::wait(3);
    Delay_Set_Result();
}

void Level18::update() {
    const float step = speedMove * game_step();
    // The members are references, so clearing f.moving below clears the level's own flag and not a
    // copy.
    struct Faller {
        bool& moving;
        engine::Ref<engine::Transform>& who;
        engine::Ref<engine::Rigidbody2D>& body;
        engine::Ref<engine::Animator>& anim;
    };
    Faller fallers[] = {{isMoveS6, s6, rb_s6, anim_S6},
                        {isMoveS5, s5, rb_s5, anim_S5},
                        {isMoveS3, s3, rb_s3, anim_S3},
                        {isMoveS6_2, s6_2, rb_s6_2, anim_S6_2},
                        {isMoveS4, s4, rb_s4, anim_S4}};
    for (Faller& f : fallers) {
        if (!f.moving || !standard_mover_step(*f.who, *point_Target, step)) continue;
        // With the flag down the mover no longer touches this walker, so it doesn't work against
        // physics, and the handover runs once per raised flag.
        f.moving = false;
        f.body->set_body_type(engine::BodyType::Dynamic);  // from here physics carries it
        f.anim->set_trigger("2");
    }
    if (isMoveS2_1 && standard_mover_step(*s2, *point_Target, step)) isMoveS2_1 = false;
    if (isMoveS2_2 && standard_mover_step(*s2, *point_S2, step)) isMoveS2_2 = false;
}

void Level18::describe_type() {
    describe_level<Level18>("Level18")
        .field("s6", &Level18::s6)
        .field("s5", &Level18::s5)
        .field("s3", &Level18::s3)
        .field("s6_2", &Level18::s6_2)
        .field("s4", &Level18::s4)
        .field("s2", &Level18::s2)
        .field("point_Target", &Level18::point_Target)
        .field("point_S2", &Level18::point_S2)
        .field("rb_s6", &Level18::rb_s6)
        .field("rb_s5", &Level18::rb_s5)
        .field("rb_s3", &Level18::rb_s3)
        .field("rb_s6_2", &Level18::rb_s6_2)
        .field("rb_s4", &Level18::rb_s4)
        .field("speedMove", &Level18::speedMove)
        .field("anim_S6", &Level18::anim_S6)
        .field("anim_S5", &Level18::anim_S5)
        .field("anim_S3", &Level18::anim_S3)
        .field("anim_S6_2", &Level18::anim_S6_2)
        .field("anim_S4", &Level18::anim_S4)
        .field("anim_S2", &Level18::anim_S2)
        .sequence("Set_1", &Level18::Set_1)
        .add();
}

}  // namespace game
