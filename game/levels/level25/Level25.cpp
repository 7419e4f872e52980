/*
 * Runs a scene of repeated walk, stop and exchange rounds. Set_1 holds the clock: it raises and
 * lowers the three isMove flags and fires the matching clips, while update moves each flagged
 * walker towards the one shared target. The Set_Dis methods stand outside that clock; s1_Level25
 * calls them from animation events to hide an item.
 */
#include "game/levels/level25/Level25.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level25/s1_Level25.h"
#include "game/levels/standard_mover.h"

namespace game {

// All walkers share one speed and one target, so the gaps between them depend on how long each
// flag is up. Before the prediction s2 walks for 13 s, s1 for 14.3 s and s4 for 14.9 s, so the
// children close up on the teacher unless the target is reached first.
void Level25::update() {
    // No arrival test: each walk is timed by the sequence, and a walker already at the gate
    // is held there.
    float max_step = speed * game_step();
    if (isMoveS1) standard_mover_step(*s1, *point_Target, max_step);
    if (isMoveS2) standard_mover_step(*s2, *point_Target, max_step);
    if (isMoveS4) standard_mover_step(*s4, *point_Target, max_step);
}

// Set_1 does not hide these items: the moment comes from the clip, so a clip that loses its event
// leaves the item showing. Nothing here shows them again.
void Level25::Set_Dis_Book() { book->set_active(false); }
void Level25::Set_Dis_Music() { music->set_active(false); }
void Level25::Set_Dis_Art() { art->set_active(false); }

engine::Sequence Level25::Set_1() {
    anim_S1->set_trigger("1");
    anim_S2->set_trigger("1");
    anim_S4->set_trigger("1");
    isMoveS4 = isMoveS1 = isMoveS2 = true;
    co_await engine::wait(3);
    // Three like rounds: the teacher stops, the children stop, the three exchange.
    anim_S2->set_trigger("2");
    isMoveS2 = false;
    co_await engine::wait(0.7);
    anim_S1->set_trigger("2");
    anim_S4->set_trigger("2");
    isMoveS4 = isMoveS1 = false;
    co_await engine::wait(1.3);
    anim_S2->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("3");
    co_await engine::wait(2.5);
    anim_S4->set_trigger("3");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("4");
    co_await engine::wait(1.3);
    isMoveS2 = true;
    anim_S2->set_trigger("1");
    co_await engine::wait(0.5);
    // The teacher's flag went up 0.5 s earlier. In this round the teacher walks 0.5 + 3 = 3.5 s
    // and the children 3 + 0.7 = 3.7 s, so they gain 0.2 s of walking.
    isMoveS4 = isMoveS1 = true;
    anim_S1->set_trigger("1");
    anim_S4->set_trigger("5");
    co_await engine::wait(3);
    anim_S2->set_trigger("2");
    isMoveS2 = false;
    co_await engine::wait(0.7);
    anim_S1->set_trigger("2");
    anim_S4->set_trigger("7");
    isMoveS4 = isMoveS1 = false;
    co_await engine::wait(0.6);
    anim_S2->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("4");
    co_await engine::wait(2.9);
    anim_S4->set_trigger("4");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("4");
    co_await engine::wait(1);
    isMoveS2 = true;
    anim_S2->set_trigger("1");
    co_await engine::wait(0.5);
    isMoveS4 = isMoveS1 = true;
    anim_S1->set_trigger("1");
    anim_S4->set_trigger("8");
    co_await engine::wait(3);
    anim_S2->set_trigger("2");
    isMoveS2 = false;
    co_await engine::wait(0.7);
    anim_S1->set_trigger("2");
    anim_S4->set_trigger("9");
    isMoveS4 = isMoveS1 = false;
    co_await engine::wait(0.6);
    anim_S2->set_trigger("3");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("5");
    co_await engine::wait(2.9);
    anim_S4->set_trigger("10");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("4");
    co_await engine::wait(1);
    isMoveS2 = true;
    anim_S2->set_trigger("1");
    co_await engine::wait(0.5);
    isMoveS4 = isMoveS1 = true;
    anim_S1->set_trigger("1");
    anim_S4->set_trigger("11");
    co_await engine::wait(2.5);
    // The fourth stop breaks the pattern: it comes 2.5 s after the children set off instead of 3,
    // and s2 gets triggers 6 and 7 in place of 2 and 3.
    anim_S2->set_trigger("6");
    isMoveS2 = false;
    co_await engine::wait(0.7);
    anim_S1->set_trigger("6");
    anim_S4->set_trigger("12");
    isMoveS4 = isMoveS1 = false;
    co_await engine::wait(0.6);
    anim_S2->set_trigger("7");
    co_await engine::wait(2.9);
    anim_S4->set_trigger("12");
    co_await engine::wait(1);
    anim_S4->set_trigger("13");
    co_await engine::wait(1);
    anim_S4->set_trigger("14");
    co_await engine::wait(1);
    // The target is the same as before; with the other two flags down, s4 moves for 0.6 s, which
    // at speed 1 is at most 0.6 units.
    isMoveS4 = true;  // her last few steps, alone
    anim_S4->set_trigger("15");
    co_await engine::wait(0.6);
    isMoveS4 = false;
    anim_S4->set_trigger("16");
    co_await engine::wait(0.7);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    // Counts from the player's choice, since the wait runs on game time.
    co_await engine::wait(0.9);
    anim_S4->set_trigger("17");
    co_await engine::wait(1.3);
    anim_S2->set_trigger("8");
    anim_S1->set_trigger("7");
    co_await engine::wait(0.6);
    // Trigger "25" on a normal screen, "Set_22_25" := 25 on a narrow one.
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(1.3);
    anim_S2->set_trigger("9");
    anim_S1->set_trigger("8");
    co_await engine::wait(0.2);
    anim_S2->set_trigger("10");
    anim_S1->set_trigger("9");
    co_await engine::wait(3);
    Delay_Set_Result();
}

void Level25::describe_type() {
    describe_level<Level25>("Level25")
        .field("speed", &Level25::speed)
        .field("s2", &Level25::s2)
        .field("s1", &Level25::s1)
        .field("s4", &Level25::s4)
        .field("point_Target", &Level25::point_Target)
        .field("anim_S1", &Level25::anim_S1)
        .field("anim_S2", &Level25::anim_S2)
        .field("anim_S4", &Level25::anim_S4)
        .field("book", &Level25::book)
        .field("music", &Level25::music)
        .field("art", &Level25::art)
        .field("anim_Camera", &Level25::anim_Camera)
        .op("Set_Dis_Book", &Level25::Set_Dis_Book)
        .op("Set_Dis_Music", &Level25::Set_Dis_Music)
        .op("Set_Dis_Art", &Level25::Set_Dis_Art)
        .sequence("Set_1", &Level25::Set_1)
        .add();
    // Registering the level registers the companion too, so no separate call is needed for it.
    s1_Level25::describe_type();  // the level's companion
}

}  // namespace game
