/*
 * Tells the whole story in one long sequence, Set_1, while update moves the figures beside it. The
 * two meet in seven walk flags: Set_1 raises them and usually lowers them by the clock, and update
 * lowers one early if its walker reaches the mark. An arrival starts nothing, so the waits alone
 * drive the story. A change to speed or to a wait therefore shifts where a figure stops.
 */
#include "game/levels/level11/Level11.h"

#include <stdexcept>

#include "engine/render/render.h"
#include "game/levels/standard_mover.h"

namespace game {

namespace {

// The draw order of a character: the sorting order of the draw-order group on its object.
void set_draw_order(engine::Transform& who, int order) {
    // An object without the group stops the story with its path in the message, rather than
    // leaving the figures drawn in the wrong order unnoticed.
    auto* group = who.game_object().get_component<engine::SortingGroup>();
    if (!group) throw std::runtime_error("Level11: '" + who.game_object().path() + "' has no SortingGroup");
    group->order_in_layer = order;
}

}  // namespace

engine::Sequence Level11::Set_1() {
    // Both walk at once but stop apart: his flag is lowered after 2.5 s, hers after 2.5 + 1.3 +
    // 0.35 + 1 = 5.15 s. Each stops where it happens to be, or earlier on its mark.
    isMove_S3_1 = true;
    isMove_S1_1 = true;
    anim_S1->set_trigger("2");
    anim_S3->set_trigger("1");
    co_await engine::wait(2.5);
    isMove_S3_1 = false;
    anim_S3->set_trigger("7");
    co_await engine::wait(1.3);
    anim_S3->set_trigger("2");
    co_await engine::wait(0.35);
    ex_Heart_S3->set_active(true);
    co_await engine::wait(1);
    isMove_S1_1 = false;
    anim_S1->set_trigger("3");
    co_await engine::wait(1.8);
    anim_S3->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("4");
    co_await engine::wait(0.5);
    anim_S3->set_trigger("4");
    co_await engine::wait(1);
    anim_S3->set_trigger("5");
    co_await engine::wait(1);
    // The walk off has its own flag and mark and runs at speed + 1, while this sequence goes on
    // with her reaction.
    isMove_S3_2 = true;
    anim_S3->set_trigger("6");
    co_await engine::wait(1);
    anim_S1->set_trigger("18");
    co_await engine::wait(0.2);
    s3->set_local_scale({1, 1, 0});
    co_await engine::wait(3);
    anim_S1->set_trigger("5");
    co_await engine::wait(1.5);
    anim_S1->set_trigger("7");
    // She has one mark for the whole story, so raising the flag again resumes the same walk from
    // where she last stopped.
    isMove_S1_1 = true;
    co_await engine::wait(0.5);
    // The next visitor waits beyond the widest screen's edge and sets off one walk cycle
    // earlier, so in the 16:9 frame he steps in where and when he always did.
    isMove_S4_1 = true;
    anim_S4->set_trigger("6");
    co_await engine::wait(0.5);
    // He has had 1 + 0.2 + 3 + 1.5 + 0.5 + 0.5 = 6.7 s to leave and is switched off now even if
    // short of his mark. With speed at 2 he covers at most 3 * 6.7 = 20.1 units, which must take
    // him out of view.
    isMove_S3_2 = false;
    s3->game_object().set_active(false);
    co_await engine::wait(4);
    isMove_S4_1 = false;
    anim_S4->set_trigger("7");
    co_await engine::wait(1);
    anim_S4->set_trigger("1");
    co_await engine::wait(0.35);
    ex_Heart_S4->set_active(true);
    co_await engine::wait(1);
    isMove_S1_1 = false;
    anim_S1->set_trigger("3");
    co_await engine::wait(1.8);
    anim_S4->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("4");
    co_await engine::wait(0.5);
    anim_S4->set_trigger("3");
    co_await engine::wait(1);
    anim_S4->set_trigger("4");
    co_await engine::wait(1);
    isMove_S4_2 = true;
    anim_S4->set_trigger("6");
    co_await engine::wait(0.6);
    anim_S1->set_trigger("18");
    co_await engine::wait(0.2);
    s4->set_local_scale({1, 1, 0});
    co_await engine::wait(3);
    anim_S1->set_trigger("8");
    co_await engine::wait(1.5);
    anim_S1->set_trigger("11");
    isMove_S1_1 = true;
    co_await engine::wait(0.5);
    isMove_S5_1 = true;  // from beyond the edge, as the second did
    anim_S5->set_trigger("3");
    co_await engine::wait(0.5);
    // The second visitor gets 0.6 + 0.2 + 3 + 1.5 + 0.5 + 0.5 = 6.3 s to leave, a little less than
    // the first.
    isMove_S4_2 = false;
    s4->game_object().set_active(false);
    co_await engine::wait(4);
    // The walk in lasts 0.5 + 4 = 4.5 s, as the second visitor's did, so a matching stop needs a
    // matching distance to cover.
    isMove_S5_1 = false;
    anim_S5->set_trigger("9");
    co_await engine::wait(1);
    anim_S5->set_trigger("1");
    co_await engine::wait(0.35);
    ex_Heart_S5->set_active(true);
    co_await engine::wait(1);
    isMove_S1_1 = false;
    anim_S1->set_trigger("13");
    co_await engine::wait(1.8);
    anim_S5->set_trigger("2");
    co_await engine::wait(1);
    anim_S1->set_trigger("11");
    // This time she keeps walking while he reacts and hurries off: the flag stays up for 0.6 + 2.5
    // + 2 + 3.5 + 1 = 9.6 s unless she reaches her mark first.
    isMove_S1_1 = true;
    set_draw_order(*s1, 1);  // she leans in front of him
    set_draw_order(*s5, 0);
    co_await engine::wait(0.6);
    anim_S5->set_trigger("10");
    co_await engine::wait(2.5);
    anim_S5->set_trigger("11");
    co_await engine::wait(2);
    isMove_S5_2 = true;
    anim_S5->set_trigger("4");
    s5->set_local_scale({1, 1, 0});
    // Both orders are written at each swap, because what counts is which of the two is higher.
    set_draw_order(*s1, 0);  // and he hurries off in front of her
    set_draw_order(*s5, 1);
    co_await engine::wait(3.5);
    isMove_S5_2 = false;
    anim_S5->set_trigger("5");
    s5->set_local_scale({-1, 1, 0});  // he looks back at her
    co_await engine::wait(1);
    isMove_S1_1 = false;
    anim_S1->set_trigger("13");
    co_await engine::wait(1.5);
    anim_S1->set_trigger("14");
    co_await engine::wait(3.9);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(1);
    heart_1->set_active(false);
    auto* his = heart_5->get_component<engine::SpriteRenderer>();
    if (!his) throw std::runtime_error("Level11: heart_5 '" + heart_5->path() + "' has no SpriteRenderer");
    // Only the picture of heart_5 is hidden and its object stays active, whereas heart_1 is
    // switched off as a whole.
    his->set_enabled(false);
    // Read after heart_1 is switched off: a world position does not depend on being active.
    heart_Gop_To->transform().set_world_position(heart_5->transform().world_position());
    // Both pieces are placed before they are switched on, the big one on heart_5 and the small one
    // on heart_1, so they first appear exactly where the separate hearts were.
    heart_Gop_Nho->transform().set_world_position(heart_1->transform().world_position());
    heart_Gop_To->set_active(true);
    heart_Gop_Nho->set_active(true);
    heart_Gop->set_active(true);
    co_await engine::wait(0.3);
    anim_S1->set_trigger("15");
    co_await engine::wait(1);
    anim_S5->set_trigger("7");
    co_await engine::wait(1.4);
    // Reuses his walk-in flag, so he heads back to point_S5_1 at plain speed while she heads for
    // her own mark; both are stopped after 1 s.
    isMove_S5_1 = true;
    isMove_S1_1 = true;
    anim_S5->set_trigger("8");
    anim_S1->set_trigger("16");
    co_await engine::wait(1);
    anim_S5->set_trigger("12");
    anim_S1->set_trigger("17");
    isMove_S5_1 = false;
    isMove_S1_1 = false;
    co_await engine::wait(3);
    Delay_Set_Result();
}

void Level11::update() {
    const float step = game_step();
    // Holds references, so lowering on in the loop lowers the script's own flag; with a copy, an
    // arrival would be forgotten by the next frame. The speed is a plain value, worked out afresh
    // each frame.
    struct Mover {
        bool& on;
        engine::Ref<engine::Transform>& who;
        engine::Ref<engine::Transform>& mark;
        float speed;
    };
    // Visited in this order every frame; two flags of one walker both move it.
    Mover movers[] = {
        {isMove_S1_1, s1, point_S1_1, speed},     {isMove_S3_1, s3, point_S3_1, speed},
        {isMove_S3_2, s3, point_S3_2, speed + 1}, {isMove_S4_1, s4, point_S4_1, speed},
        {isMove_S4_2, s4, point_S4_2, speed + 1}, {isMove_S5_1, s5, point_S5_1, speed},
        {isMove_S5_2, s5, point_S5_2, speed + 2.5f},
    };
    // Set_1 lowers one flag of a visitor before raising his other, so the two rows of one walker
    // do not pull him towards different marks. A row whose flag is down never reaches the mover.
    for (Mover& m : movers)
        if (m.on && standard_mover_step(*m.who, *m.mark, m.speed * step)) m.on = false;
}

void Level11::describe_type() {
    describe_level<Level11>("Level11")
        .field("s1", &Level11::s1)
        .field("s3", &Level11::s3)
        .field("s4", &Level11::s4)
        .field("s5", &Level11::s5)
        .field("anim_S1", &Level11::anim_S1)
        .field("anim_S3", &Level11::anim_S3)
        .field("anim_S4", &Level11::anim_S4)
        .field("anim_S5", &Level11::anim_S5)
        .field("point_S1_1", &Level11::point_S1_1)
        .field("point_S3_1", &Level11::point_S3_1)
        .field("point_S3_2", &Level11::point_S3_2)
        .field("point_S4_1", &Level11::point_S4_1)
        .field("point_S4_2", &Level11::point_S4_2)
        .field("point_S5_1", &Level11::point_S5_1)
        .field("point_S5_2", &Level11::point_S5_2)
        .field("speed", &Level11::speed)
        .field("ex_Heart_S3", &Level11::ex_Heart_S3)
        .field("ex_Heart_S4", &Level11::ex_Heart_S4)
        .field("ex_Heart_S5", &Level11::ex_Heart_S5)
        .field("heart_1", &Level11::heart_1)
        .field("heart_5", &Level11::heart_5)
        .field("heart_Gop_To", &Level11::heart_Gop_To)
        .field("heart_Gop_Nho", &Level11::heart_Gop_Nho)
        .field("heart_Gop", &Level11::heart_Gop)
        .sequence("Set_1", &Level11::Set_1)
        .add();
}

}  // namespace game
