#include "game/levels/level28/Level28.h"

#include "game/levels/standard_mover.h"

namespace game {

namespace {

engine::Transform& object_of(const engine::Ref<engine::Animator>& anim) { return anim->game_object().transform(); }

void set_sprite_shown(const engine::Ref<engine::GameObject>& o, bool shown) {
    o->get_component<engine::SpriteRenderer>()->set_enabled(shown);  // the object itself stays on
}

void shift(engine::Transform& t, float dx, float dy) {
    engine::Vec3 p = t.world_position();
    t.set_world_position({p.x + dx, p.y + dy, 0});
}

}  // namespace

void Level28::update() {
    // No arrival test: each walk is timed by the sequence, and an object on its mark is held there.
    const float step_s1 = speed_S1 * game_step();
    const float step = speed_S5 * game_step();
    if (isMoveS1) {
        // Level flight: the target keeps the magpie's own height.
        engine::Vec2 to{point_Target_2->world_position().x, s1->world_position().y};
        engine::Vec2 p = engine::move_towards(s1->world_position().xy(), to, step_s1);
        s1->set_world_position({p.x, p.y, 0});
    }
    if (isMoveS5) standard_mover_step(*s5, *point_Target_1, step);
    if (isMoveS5_2) standard_mover_step(*s5, *point_Target_2, step);
    if (isMoveS6) standard_mover_step(*s6, *point_Target_2, step);
    if (isMoveS2) standard_mover_step(*s2, *point_Target_1, step);
    // Back at its own flying speed, from above the screen: it comes into sight, not into being.
    if (isMoveS1_2) standard_mover_step(*s1_2, *point_Target_1, step_s1);
    if (isMoveS6_1) standard_mover_step(*s6, *point_Target_2, step);
}

engine::Sequence Level28::Set_1() {
    anim_S2->set_trigger("1");
    co_await engine::wait(0.3);
    anim_S5->set_trigger("1");
    co_await engine::wait(4);
    anim_S5->set_trigger("2");
    co_await engine::wait(0.5);
    anim_S5->set_trigger("3");
    co_await engine::wait(1);
    anim_S5->set_trigger("4");
    co_await engine::wait(0.3);
    anim_S1_1->set_trigger("1");
    co_await engine::wait(0.6);
    anim_S5->set_trigger("5");
    co_await engine::wait(1);
    anim_S5->set_trigger("6");
    co_await engine::wait(1);
    anim_S5->set_trigger("7");
    isMoveS5 = true;
    co_await engine::wait(0.8);
    anim_S5->set_trigger("8");
    isMoveS5 = false;
    co_await engine::wait(0.3);
    anim_S1_1->set_trigger("2");
    co_await engine::wait(0.3);
    anim_S2->set_trigger("2");
    co_await engine::wait(1);
    anim_S1_1->set_trigger("3");
    co_await engine::wait(1);
    anim_S1_1->set_trigger("4");
    co_await engine::wait(1.3);
    object_of(anim_S1_1).game_object().set_active(false);  // the perched guise gives way to the flying one
    object_of(anim_S1).game_object().set_active(true);
    co_await engine::wait(0.2);
    anim_S1->set_trigger("2");
    isMoveS1 = true;
    co_await engine::wait(0.3);
    anim_S2->set_trigger("3");
    co_await engine::wait(1);
    set_sprite_shown(diamond_S5, false);
    anim_S1->set_trigger("3");
    co_await engine::wait(0.1);
    isMoveS1 = false;
    co_await engine::wait(0.3);
    anim_S2->set_trigger("4");
    co_await engine::wait(0.8);
    isMoveS5_2 = true;
    anim_S5->set_trigger("9");
    s5->set_local_scale({1, 1, 0});
    co_await engine::wait(0.6);
    anim_S1->set_trigger("4");
    isMoveS1 = true;
    co_await engine::wait(0.1);
    shift(*s1, 0, -0.5f);  // it sags under the ring; the level flight keeps the new height
    co_await engine::wait(2.6);
    anim_Fade->set_trigger("1");
    co_await engine::wait(1);
    object_of(anim_S1).game_object().set_active(false);
    object_of(anim_S5).game_object().set_active(false);
    isMoveS1 = isMoveS5_2 = false;
    anim_S2->set_trigger("6");
    object_of(anim_S2).set_local_scale({-1, 1, 0});
    shift(object_of(anim_S2), 2, 0);
    co_await engine::wait(0.5);
    // He waits hidden, beyond the widest screen's edge, and sets off 1.5 s early from 3 units
    // further out, so a 16:9 screen sees him step in where and when it always did.
    object_of(anim_S6).game_object().set_active(true);
    isMoveS6 = true;
    anim_S6->set_trigger("1");
    co_await engine::wait(1.5 + 2.5);
    isMoveS6 = false;
    anim_S6->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S6->set_trigger("3");
    co_await engine::wait(1);
    anim_S2->set_trigger("7");
    co_await engine::wait(1.2);
    anim_S2->set_trigger("8");
    co_await engine::wait(1);
    set_sprite_shown(diamond_S2, false);
    diamond_S2_1->set_active(true);
    anim_S2->set_trigger("9");
    isMoveS2 = true;
    co_await engine::wait(1.7);
    anim_S2->set_trigger("10");
    isMoveS2 = false;
    co_await engine::wait(0.3);
    anim_S6->set_trigger("5");
    co_await engine::wait(1.7);
    anim_Fade->set_trigger("1");
    co_await engine::wait(1);
    // Under cover of the fade: the gem back in her hand, both of them moved on from where they stand.
    set_sprite_shown(diamond_S2, true);
    diamond_S2_1->set_active(false);
    anim_S2->set_trigger("1");
    shift(object_of(anim_S2), 4, 0);
    anim_S6->set_trigger("6");
    shift(object_of(anim_S6), 2, 0);
    co_await engine::wait(2.5);
    anim_S2->set_trigger("11");
    co_await engine::wait(0.6);
    anim_S2->set_trigger("12");
    co_await engine::wait(0.3);
    anim_S6->set_trigger("7");
    co_await engine::wait(1);
    anim_S2->set_trigger("13");
    co_await engine::wait(1);
    anim_S2->set_trigger("14");
    co_await engine::wait(0.3);
    anim_S6->set_trigger("8");
    co_await engine::wait(0.5);
    isMoveS1_2 = true;
    object_of(anim_S1_2).game_object().set_active(true);
    co_await engine::wait(0.2);
    anim_S1_2->set_trigger("1");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("9");
    co_await engine::wait(1.5);
    isMoveS1_2 = false;
    anim_S1_2->set_trigger("2");
    co_await engine::wait(1.5);
    anim_S1_2->set_trigger("3");
    co_await engine::wait(0.3);
    anim_S2->set_trigger("15");
    co_await engine::wait(0.6);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.8);
    anim_S2->set_trigger("16");
    co_await engine::wait(0.5);
    anim_S6->set_trigger("12");
    co_await engine::wait(1.3);
    anim_S6->set_trigger("11");
    isMoveS6_1 = true;
    co_await engine::wait(0.8);
    isMoveS6_1 = false;
    anim_S6->set_trigger("10");
    co_await engine::wait(0.5);
    anim_S1_2->set_trigger("4");
    co_await engine::wait(1.3);
    Delay_Set_Result();
}

void Level28::describe_type() {
    describe_level<Level28>("Level28")
        .field("speed_S1", &Level28::speed_S1)
        .field("speed_S5", &Level28::speed_S5)
        .field("s1", &Level28::s1)
        .field("s5", &Level28::s5)
        .field("s6", &Level28::s6)
        .field("s2", &Level28::s2)
        .field("s1_2", &Level28::s1_2)
        .field("point_Target_1", &Level28::point_Target_1)
        .field("point_Target_2", &Level28::point_Target_2)
        .field("anim_S1_1", &Level28::anim_S1_1)
        .field("anim_S1", &Level28::anim_S1)
        .field("anim_S1_2", &Level28::anim_S1_2)
        .field("anim_S2", &Level28::anim_S2)
        .field("anim_S5", &Level28::anim_S5)
        .field("anim_S6", &Level28::anim_S6)
        .field("anim_Fade", &Level28::anim_Fade)
        .field("diamond_S5", &Level28::diamond_S5)
        .field("diamond_S2", &Level28::diamond_S2)
        .field("diamond_S2_1", &Level28::diamond_S2_1)
        .sequence("Set_1", &Level28::Set_1)
        .add();
}

}  // namespace game
