/*
 * Tells its story by animation triggers and object switches alone: nothing is moved by code, so
 * there is no update and no flag, and the sequence holds the whole course of events. The waits add
 * up to 17.6 s before the prediction and 19.35 s after it.
 */
#include "game/levels/level15/Level15.h"

#include "engine/render/render.h"

namespace game {

engine::Sequence Level15::Set_1() {
    // Trigger names are labels, not an order: this animator gets "2" before "1" and is never sent
    // "3". Renumbering them here would break the match with the animator.
    anim_S2->set_trigger("2");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("1");
    co_await engine::wait(1);
    anim_S6_1->set_trigger("1");
    co_await engine::wait(1);
    anim_S5->set_trigger("1");
    co_await engine::wait(1);
    anim_S5->set_trigger("3");
    co_await engine::wait(1);
    anim_S6_1->set_trigger("2");
    co_await engine::wait(0.6);
    anim_S6_1->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S2->set_trigger("4");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("4");
    co_await engine::wait(5.5);
    anim_S2->set_trigger("5");
    co_await engine::wait(0.6);
    anim_S5->set_trigger("5");
    co_await engine::wait(2);
    anim_S6_1->set_trigger("4");
    co_await engine::wait(1.5);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(1.5);
    // The replacement is switched on before the old object goes off, and both happen without a
    // wait, so the character does not vanish in between. Triggers for him go to anim_S6 from now
    // on.
    s6->set_active(true);
    s6_1->set_active(false);
    anim_S6->set_trigger("1");
    co_await engine::wait(0.55);
    anim_S2->set_trigger("6");
    co_await engine::wait(2);
    anim_S5->set_trigger("7");
    co_await engine::wait(2.8);
    // The sprite goes 0.55 + 2 + 2.8 = 5.35 s after the swap above. This moment is tied to the
    // animations by time alone, so a change to those waits must keep it in step with them.
    thanh_S2->get_component<engine::SpriteRenderer>()->set_enabled(false);  // the object stays on
    co_await engine::wait(2.2);
    anim_S6->set_trigger("2");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("7");
    co_await engine::wait(3.6);
    anim_S5->set_trigger("8");
    co_await engine::wait(0.8);
    // Trigger "7" is sent a second time, 3.6 + 0.8 = 4.4 s after the first.
    anim_S2->set_trigger("7");
    co_await engine::wait(3.5);
    anim_S2->set_trigger("8");
    co_await engine::wait(1.6);
    Delay_Set_Result();
}

void Level15::describe_type() {
    describe_level<Level15>("Level15")
        .field("anim_S2", &Level15::anim_S2)
        .field("anim_S5", &Level15::anim_S5)
        .field("anim_S6", &Level15::anim_S6)
        .field("anim_S6_1", &Level15::anim_S6_1)
        .field("s6", &Level15::s6)
        .field("s6_1", &Level15::s6_1)
        .field("thanh_S2", &Level15::thanh_S2)
        .sequence("Set_1", &Level15::Set_1)
        .add();
}

}  // namespace game
