/*
 * Tells the story as timed sequences joined by walks of two figures, s1 and s2. A sequence fires
 * animator triggers and raises a walk flag; update moves the figure and, on arrival, drops the
 * flag and starts the next sequence by name. Set_7 is the exception to the plain chain: it sends
 * s2 off on a walk that starts nothing and goes on by its own waits until s1 sets off. The jumps
 * in Set_5, Set_7 and Set_8 hand a figure to physics with take_off and take it back with land, and
 * a walk flag goes up only after that.
 */
#include "game/levels/level8/Level8.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level8/Trans_Level8.h"
#include "game/levels/standard_mover.h"

namespace game {

using engine::wait;

// The collider has to be solid during the jump, since a trigger would let the body fall through
// the ground it should come down on.
void Level8::take_off(engine::Rigidbody2D& body, engine::BoxCollider2D& box, engine::Vec2 v) {
    box.set_trigger(false);
    body.set_body_type(engine::BodyType::Dynamic);
    body.set_velocity(v);
}

// Both switches belong together: a body left dynamic with a trigger collider would sink through
// the ground.
void Level8::land(engine::Rigidbody2D& body, engine::BoxCollider2D& box) {
    body.set_body_type(engine::BodyType::Kinematic);
    box.set_trigger(true);
}

engine::Sequence Level8::Set_1() {
    anim_S2->set_trigger("1");
    isMove_S1_1 = true;
    co_await wait(0.1);
}

engine::Sequence Level8::Set_2() {
    anim_S2->set_trigger("13");
    co_await wait(0.5);
    anim_S2->set_trigger("2");
    co_await wait(1);
    anim_S2->set_trigger("1");
    // From here update does the work: the sequence ends, and the arrival at point2 starts Set_3.
    isMove_S1_2 = true;
}

engine::Sequence Level8::Set_3() {
    anim_S2->set_trigger("3");
    co_await wait(0.1);
    anim_S2->set_trigger("4");
    co_await wait(0.5);
    anim_S3->set_trigger("2");
    // The story passes from s1 to s2 here; s1 stays at point2 until the fade moves it.
    isMove_S2_1 = true;
    co_await wait(0.1);
}

engine::Sequence Level8::Set_4() {
    anim_S3->set_trigger("12");
    co_await wait(0.2);
    anim_S3->set_trigger("1");
    co_await wait(1);
    anim_S3->set_trigger("2");
    isMove_S2_2 = true;
}

engine::Sequence Level8::Set_5() {
    anim_S3->set_trigger("12");
    co_await wait(0.2);
    anim_S3->set_trigger("7");
    // The two waits below give the jump 0.5 + 0.55 = 1.05 s before land, so 2 units a second
    // across makes at most about 2.1 units to the right.
    take_off(*rb_S3, *box2D_S3, {2, 13.5f});
    co_await wait(0.5);
    anim_S3->set_trigger("10");
    co_await wait(0.55);
    // The body must be kinematic again before the walk flag goes up, or physics and the mover
    // would both move s2.
    land(*rb_S3, *box2D_S3);
    anim_S3->set_trigger("2");
    isMove_S2_3 = true;
}

engine::Sequence Level8::Set_6() {
    anim_S3->set_trigger("3");
    co_await wait(0.1);
    anim_S3->set_trigger("4");
    co_await wait(2.5);
    anim_FadeCanvas->set_trigger("1");
    co_await wait(1.3);
    land1->set_active(false);
    land2->set_active(false);
    // Mind the names: point_S2_4 places s1 and point_S3_4 places s2, while point_S2_1 to
    // point_S2_3 are marks for s2.
    s1->set_world_position(point_S2_4->world_position());
    s2->set_world_position(point_S3_4->world_position());
    co_await wait(3);
    diamond_S2->set_trigger("1");
    co_await wait(1.4);
    anim_S3->set_trigger("5");
    co_await wait(1.2);
    anim_S3->set_trigger("13");
    co_await wait(0.3);
    diamond_S2->game_object().set_active(false);
    co_await wait(0.6);
    // The figure s2 is drawn at a scale of 1.4, so a turn changes only the sign of x; writing -1
    // here would also shrink him.
    s2->set_local_scale({-1.4f, 1.4f, 1});
    anim_S3->set_trigger("6");
    isMove_S2_5 = true;
}

engine::Sequence Level8::Set_7() {
    anim_S3->set_trigger("14");
    co_await wait(0.3);
    anim_S3->set_trigger("8");
    // This hop goes to the left and starts more gently, at 4.5 up against 13.5 in Set_5.
    take_off(*rb_S3, *box2D_S3, {-2, 4.5f});
    co_await wait(0.8);
    anim_S3->set_trigger("11");
    co_await wait(0.5);
    s2->set_local_scale({1.4f, 1.4f, 1});
    co_await wait(0.5);
    icon_Haha->set_trigger("1");
    anim_S3->set_trigger("9");
    co_await wait(1);
    anim_S2->set_trigger("7");
    co_await wait(1);
    icon_Haha->game_object().set_active(false);
    icon_BatNgo->set_trigger("1");
    co_await wait(2);
    // The body stays dynamic through the whole laughing scene, 5.8 s after take-off, and is
    // switched back just before he walks away.
    land(*rb_S3, *box2D_S3);
    s2->set_local_scale({-1.4f, 1.4f, 1});
    // No sequence waits for this walk. Set_7 keeps running beside it, and 4 s later the walk of s1
    // is the one that leads on to Set_8.
    isMove_S2_6 = true;
    anim_S3->set_trigger("6");
    co_await wait(2);
    icon_BatNgo->game_object().set_active(false);
    anim_S2->set_trigger("8");
    co_await wait(2);
    s1->set_local_scale({-1, 1, 1});
    anim_S2->set_trigger("9");
    isMove_S1_5 = true;
}

engine::Sequence Level8::Set_8() {
    anim_S2->set_trigger("13");
    // Undoes the mirroring from the end of Set_7, so she faces right for the leap.
    s1->set_local_scale({1, 1, 1});
    co_await wait(0.3);
    anim_S2->set_trigger("14");
    co_await wait(0.8);
    anim_S2->set_trigger("5");
    // With 0.5 + 0.7 = 1.2 s before land, she travels at most about 2.4 units to the right.
    take_off(*rb_S2, *box2D_S2, {2, 14.5f});
    co_await wait(0.5);
    anim_S2->set_trigger("6");
    co_await wait(0.7);
    land(*rb_S2, *box2D_S2);
    co_await wait(0.1);
    anim_S2->set_trigger("1");
    isMove_S1_6 = true;
}

engine::Sequence Level8::Set_9() {
    anim_S2->set_trigger("15");
    co_await wait(0.1);
    anim_S2->set_trigger("16");
    co_await wait(1);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await wait(4);
    anim_S2->set_trigger("17");
    co_await wait(2);
    anim_S2->set_trigger("18");
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    // With the wait below this makes 13 s between the camera move and trigger "19".
    co_await wait(12);
    co_await wait(1);
    anim_S2->set_trigger("19");
    co_await wait(2.5);
    anim_S2->set_trigger("11");
    co_await wait(9);
    // The waits after the prediction add up to 4 + 2 + 12 + 1 + 2.5 + 9 = 30.5 s of game time.
    Delay_Set_Result();
}

void Level8::update() {
    const float step = speed * game_step();
    struct Walk {
        bool& moving;
        engine::Ref<engine::Transform>& who;
        engine::Ref<engine::Transform>& target;
        const char* next;  // the sequence the arrival starts, if any
    };
    // The design's order: each walk is visited once a frame, independently of the others.
    Walk walks[] = {{isMove_S1_1, s1, point1, "Set_2"},          {isMove_S1_2, s1, point2, "Set_3"},
                    {isMove_S2_1, s2, point_S2_1, "Set_4"},      {isMove_S2_2, s2, point_S2_2, "Set_5"},
                    {isMove_S2_3, s2, point_S2_3, "Set_6"},      {isMove_S2_5, s2, point_S2_5, "Set_7"},
                    {isMove_S1_5, s1, point_S2_2, "Set_8"},      {isMove_S2_6, s2, point_S2_6, nullptr},
                    {isMove_S1_6, s1, point_S3_4, "Set_9"}};
    // Two walks can be under way in one frame, as when s2 is still leaving while s1 sets off, so
    // the loop does not stop at the first raised flag.
    for (Walk& w : walks) {
        if (!w.moving || !standard_mover_step(*w.who, *w.target, step)) continue;
        w.moving = false;
        // The walk to point_S2_6 has a null name and just ends.
        if (w.next) start_sequence(w.next);
    }
}

// The names given to the sequences are the strings used by update and by Trans_Level8, so a change
// must be made in each place.
void Level8::describe_type() {
    Trans_Level8::describe_type();  // the level's companion
    describe_level<Level8>("Level8")
        .field("point1", &Level8::point1)
        .field("point2", &Level8::point2)
        .field("point_S2_1", &Level8::point_S2_1)
        .field("point_S2_2", &Level8::point_S2_2)
        .field("point_S2_3", &Level8::point_S2_3)
        .field("point_S2_5", &Level8::point_S2_5)
        .field("point_S2_6", &Level8::point_S2_6)
        .field("s1", &Level8::s1)
        .field("s2", &Level8::s2)
        .field("speed", &Level8::speed)
        .field("anim_S2", &Level8::anim_S2)
        .field("anim_S3", &Level8::anim_S3)
        .field("anim_Trans", &Level8::anim_Trans)
        .field("box2D_S3", &Level8::box2D_S3)
        .field("rb_S3", &Level8::rb_S3)
        .field("box2D_S2", &Level8::box2D_S2)
        .field("rb_S2", &Level8::rb_S2)
        .field("anim_FadeCanvas", &Level8::anim_FadeCanvas)
        .field("land1", &Level8::land1)
        .field("land2", &Level8::land2)
        .field("point_S2_4", &Level8::point_S2_4)
        .field("point_S3_4", &Level8::point_S3_4)
        .field("diamond_S2", &Level8::diamond_S2)
        .field("icon_BatNgo", &Level8::icon_BatNgo)
        .field("icon_Haha", &Level8::icon_Haha)
        .field("anim_Camera", &Level8::anim_Camera)
        .field("khoc", &Level8::khoc)
        .sequence("Set_1", &Level8::Set_1)
        .sequence("Set_2", &Level8::Set_2)
        .sequence("Set_3", &Level8::Set_3)
        .sequence("Set_4", &Level8::Set_4)
        .sequence("Set_5", &Level8::Set_5)
        .sequence("Set_6", &Level8::Set_6)
        .sequence("Set_7", &Level8::Set_7)
        .sequence("Set_8", &Level8::Set_8)
        .sequence("Set_9", &Level8::Set_9)
        .add();
}

}  // namespace game
