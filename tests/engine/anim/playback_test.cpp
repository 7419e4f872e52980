// Playback: clip end and `next`, relative keys, keys through Visual, active and sprite keys,
// events, freezing while disabled or inactive, and targets destroyed during a state.
#include <gmock/gmock.h>

#include "anim_test_support.h"

using namespace anim_test;
using engine::Animator;
using engine::Color;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using NextStateTest = AnimFixture;

// Plays small controllers on the fixture's Hero and checks the pose, the state clock and the fired
// events after each advance. The tests pass the time steps themselves, so no real clock is
// involved and the numbers can be worked out by hand. state_time is clip time: 0.2 s at speed 2
// reads 0.4. Poses are written to transforms and, for colour and sprites, to Paint components;
// events call the operation "Note" on a component, which must be in the global registry first.
TEST_F(NextStateTest, EndOfClipEntersNextWithTheTimeLeftOver) {
    Animator& a = animate("ctrl/next.json");  // Fast (0.5 s at speed 2) -> Slow (0.5 s) -> After
    a.advance(0.2);
    EXPECT_EQ(a.current_state(), "Fast");
    EXPECT_DOUBLE_EQ(a.state_time(), 0.4);
    // The turn reaches 90 degrees at 0.5 s, so 0.4 s gives 0.4 / 0.5 * 90 = 72.
    EXPECT_FLOAT_EQ(hero.transform().euler_angles().z, 72);
    a.advance(0.1);  // Fast ends after 0.05 s; Slow gets the other 0.05 s
    EXPECT_EQ(a.current_state(), "Slow");
    // The time left over is carried in unscaled seconds. Carried as clip time at speed 2 it would
    // be 0.1 instead of 0.05.
    EXPECT_NEAR(a.state_time(), 0.05, 1e-9);
    a.advance(1.0);  // Slow ends; After gets 0.55 s
    EXPECT_EQ(a.current_state(), "After");
    EXPECT_NEAR(a.state_time(), 0.55, 1e-9);
    EXPECT_FLOAT_EQ(hero.transform().euler_angles().z, 90) << "the last pose of Slow is held";
}

TEST_F(NextStateTest, AFinishedClipStopsWriting) {
    Animator& a = animate("ctrl/any.json");
    a.set_trigger("Poke");
    a.advance(0.016);
    a.controller = library.controller("ctrl/move.json");
    // Two seconds run well past the end of the clip, which leaves x on its last key, 10.
    a.advance(2.0);
    EXPECT_FLOAT_EQ(hero.transform().local_position().x, 10);
    hero.transform().set_local_position({3, 3, 0});
    a.advance(0.5);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 3, 0})) << "scripts may move the object after the clip";
}

using RelativeTest = AnimFixture;

// Position and rotation keys are added to the entry value and scale keys multiply it. Halfway, y
// is 4 + 2 = 6, the angle is 10 + 30 = 40 and the scale is 2 * 2 = 4; z keeps its 7. At the end of
// the clip the object is back where it started.
TEST_F(RelativeTest, KeysAreOffsetsFromTheValueAtStateEntry) {
    hero.transform().set_local_position({3, 4, 7});
    hero.transform().set_local_scale({2, 2, 1});
    hero.transform().set_euler_angles({0, 0, 10});
    Animator& a = animate("ctrl/relative.json");
    a.advance(0.5);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 6, 7}));
    EXPECT_EQ(hero.transform().local_scale(), (Vec3{4, 4, 1}));
    EXPECT_FLOAT_EQ(hero.transform().euler_angles().z, 40);
    a.advance(0.5);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 4, 7}));
    EXPECT_EQ(hero.transform().local_scale(), (Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(hero.transform().euler_angles().z, 10);
}

// At 0.25 s the offset is 1, so y reads 5. If re-entry took that 5 as the new rest value, y would
// be 7 half a second later; 6 shows that the rest value stayed 4.
TEST_F(RelativeTest, ReenteringMidClipDoesNotDrift) {
    hero.transform().set_local_position({3, 4, 0});
    Animator& a = animate("ctrl/relative.json");
    a.advance(0.25);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 5, 0}));
    a.set_trigger("Again");
    a.advance(0.5);  // re-entered: 0.5 s into the clip again
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 6, 0}));
    a.advance(0.5);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{3, 4, 0}));
}

TEST_F(RelativeTest, MovingTheObjectFromOutsideMovesTheRestValue) {
    hero.transform().set_local_position({3, 4, 0});
    hero.transform().set_local_scale({2, 2, 1});
    Animator& a = animate("ctrl/relative.json");
    a.advance(0.25);
    // The offset in effect is +1 in y, so writing y = 5 keeps the rest at 4 and writing x = 10
    // moves that rest to 10. At 0.5 s the offset is +2, which gives (10, 6).
    hero.transform().set_local_position({10, 5, 0});  // a script walks the hero along
    hero.transform().set_local_scale({3, 3, 1});      // and resizes it: 2 x 1.5 before, so rest 2
    a.advance(0.25);
    EXPECT_EQ(hero.transform().local_position(), (Vec3{10, 6, 0}));
    EXPECT_EQ(hero.transform().local_scale(), (Vec3{4, 4, 1}));
}

using VisualKeysTest = AnimFixture;

TEST_F(VisualKeysTest, ColourAlphaActiveAndSpriteKeys) {
    std::vector<std::string> loaded;
    // This sprite loader makes a sprite from the path alone, so no image file is needed, and it
    // records the order of requests.
    engine::AnimationLibrary lib(data_dir(), [&](const std::string& path) {
        loaded.push_back(path);
        return std::make_shared<const engine::Sprite>(engine::Sprite{path, {2, 2}});
    });
    auto& body = hero.create_child("Body");
    auto& body_paint = body.add_component<Paint>();
    auto& hat = body.create_child("Hat");
    auto& shadow = hero.create_child("Shadow");
    auto& shadow_paint = shadow.add_component<Paint>();
    shadow_paint.c = {0.2f, 0.3f, 0.4f, 1};
    // The animator is set up here and not through animate(), because that helper takes controllers
    // from the fixture's library, which has no sprite loader.
    auto& a = hero.add_component<Animator>();
    a.controller = lib.controller("ctrl/visual.json");
    // Checked before any advance: sprites are loaded together with the controller, not when their
    // key is first reached.
    EXPECT_THAT(loaded, ElementsAre("sprites/a.svg", "sprites/b.svg"));

    a.advance(0.25);
    EXPECT_EQ(body_paint.c, (Color{0.75f, 0, 0.25f, 0.75f}));
    EXPECT_EQ(shadow_paint.c, (Color{0.2f, 0.3f, 0.4f, 0.75f})) << "alpha keys leave the colour alone";
    EXPECT_FLOAT_EQ(shadow.transform().euler_angles().z, 0) << "step keys jump, they do not blend";
    EXPECT_TRUE(hat.active_self());
    ASSERT_TRUE(body_paint.s);
    EXPECT_EQ(body_paint.s->path, "sprites/a.svg");
    EXPECT_EQ(body_paint.s->size.x, 2);

    a.advance(0.25);
    EXPECT_FALSE(hat.active_self());
    EXPECT_FLOAT_EQ(shadow.transform().euler_angles().z, 45);
    EXPECT_EQ(body_paint.s->path, "sprites/b.svg");
    // The sprite itself would look the same after a repeated write, so the count of writes is
    // compared.
    int sets = body_paint.sprite_sets;
    a.advance(0.1);
    EXPECT_EQ(body_paint.sprite_sets, sets) << "a sprite is set when its key changes, not every frame";
    a.advance(0.35);
    EXPECT_FALSE(body_paint.s) << "a null sprite key clears the sprite";
}

TEST_F(VisualKeysTest, DestroyedTargetsAreSkipped) {
    auto& arm = hero.create_child("Arm");
    auto& hand = arm.create_child("Hand");
    auto& paint = hand.add_component<Paint>();
    // Capturing starts before the controller is set, so the warning is caught whether it comes at
    // assignment or at the first advance.
    testing::internal::CaptureStderr();
    Animator& a = animate("ctrl/hand.json");
    a.advance(0.5);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("ANIM: Stage/Hero: clip clips/hand.json keys 'Arm/Gone', which is not below this object"));
    EXPECT_EQ(hand.transform().local_position(), (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(paint.c, (Color{0.5f, 0.5f, 0.5f, 1})) << "three numbers key rgb and keep alpha";

    // Only the component goes: the colour key loses its target while the position key on the same
    // object must keep working.
    world.destroy(paint);
    a.advance(0.1);
    EXPECT_EQ(hand.transform().local_position(), (Vec3{0.6f, 0.6f, 0}));
    // destroy ends the object's life and collect_garbage then frees its memory, so the animator
    // has to drop the target by the next advance.
    world.destroy(hand);
    world.collect_garbage();  // the memory is gone: the animator must not touch it
    a.advance(0.1);
    a.advance(1.0);
    EXPECT_EQ(a.current_state(), "Play");
}

// A class and not an alias like the other fixtures, because Recorder must be registered before an
// event can find its "Note" operation.
class EventTest : public AnimFixture {
protected:
    void SetUp() override { register_recorder(); }
};

TEST_F(EventTest, FireWhenPlaybackCrossesTheirTime) {
    auto& rec = hero.add_component<Recorder>();
    Animator& a = animate("ctrl/move.json");  // events at 0.2 (1), 0.5 (2 then 3), 1.0 (4)
    a.advance(0.1);
    EXPECT_TRUE(rec.notes.empty());
    a.advance(0.1);
    EXPECT_THAT(ints(rec.notes), ElementsAre(1)) << "an event exactly at the new time fires";
    // From 0.2 to 0.49 nothing fires: a step takes in events after its start time and up to its
    // new time, so the one at 0.2 is not repeated.
    a.advance(0.29);
    EXPECT_THAT(ints(rec.notes), ElementsAre(1));
    a.advance(0.02);
    EXPECT_THAT(ints(rec.notes), ElementsAre(1, 2, 3));
    // The step runs far past the end at 1.0, yet the last event fires once.
    a.advance(5);
    EXPECT_THAT(ints(rec.notes), ElementsAre(1, 2, 3, 4));
    a.advance(5);
    EXPECT_EQ(rec.notes.size(), 4u) << "a finished clip fires nothing more";
}

TEST_F(EventTest, OneBigStepFiresEveryEventInOrder) {
    auto& rec = hero.add_component<Recorder>();
    Animator& a = animate("ctrl/move.json");
    a.advance(3);
    EXPECT_THAT(ints(rec.notes), ElementsAre(1, 2, 3, 4));
}

TEST_F(EventTest, LoopingClipsFireEveryLoop) {
    auto& rec = hero.add_component<Recorder>();
    Animator& a = animate("ctrl/loop_events.json");  // events at 0 (0), 0.25 (1), 0.75 (2)
    a.advance(2.5);
    // The clip lasts 1 s, so 2.5 s is two full loops and a half. The event at 0 fires on entry and
    // again at each wrap.
    EXPECT_THAT(ints(rec.notes), ElementsAre(0, 1, 2, 0, 1, 2, 0, 1));
    EXPECT_NEAR(a.state_time(), 0.5, 1e-9);
    rec.notes.clear();
    a.advance(0.5);
    // From 0.5 to exactly 1.0: the event at 0.75 fires, and reaching the end already counts as the
    // start of the next loop.
    EXPECT_THAT(ints(rec.notes), ElementsAre(2, 0));
}

TEST_F(EventTest, ArgumentsReachTheFirstComponentWithTheOperation) {
    auto& first = hero.add_component<Recorder>();
    auto& second = hero.add_component<Recorder>();
    Animator& a = animate("ctrl/args.json");
    testing::internal::CaptureStderr();
    // The unknown operation costs one warning and does not keep the other three events from
    // arriving.
    a.advance(1);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(first.notes.size(), 3u);
    // An event without an argument passes the empty alternative, not a zero or an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(first.notes[0]));
    EXPECT_EQ(first.notes[1], engine::Arg(2.5));
    EXPECT_EQ(first.notes[2], engine::Arg(std::string("hello")));
    EXPECT_TRUE(second.notes.empty());
    EXPECT_EQ(err, "ANIM: Stage/Hero: no component has operation 'Nope' (clip clips/args.json)\n");
}

using FreezeTest = AnimFixture;

TEST_F(FreezeTest, DisabledOrInactiveAnimatorsStandStill) {
    register_recorder();
    hero.add_component<Recorder>();
    Animator& a = animate("ctrl/move.json");
    a.advance(0.2);
    a.set_enabled(false);
    a.advance(0.5);
    EXPECT_DOUBLE_EQ(a.state_time(), 0.2);
    EXPECT_FLOAT_EQ(hero.transform().local_position().x, 2);
    a.set_enabled(true);
    a.advance(0.1);
    // The 0.5 s passed while disabled is dropped, not saved up: 0.2 + 0.1 = 0.3.
    EXPECT_NEAR(a.state_time(), 0.3, 1e-9) << "re-enabling continues where it stopped";

    // Switching off the parent leaves Hero's own flag alone, so this checks that inactivity is
    // inherited.
    stage.set_active(false);
    a.advance(0.5);
    EXPECT_NEAR(a.state_time(), 0.3, 1e-9);
    stage.set_active(true);
    a.advance(0.1);
    EXPECT_NEAR(a.state_time(), 0.4, 1e-9);
}

// Its "Note" operation switches the animator off, or destroys the whole object.
struct Stopper : engine::Component {
    // Not owned. It must be set before an event fires unless destroy is true, in which case it is
    // not read.
    engine::Animator* anim = nullptr;
    bool destroy = false;
};

// Uses the operation name "Note", as Recorder does, so the events of move.json can drive it. The
// type name differs from Recorder's, so both can be registered in one run.
void register_stopper() {
    engine::TypeInfo info;
    info.name = "TestStopper";
    info.type = typeid(Stopper);
    info.is_component = true;
    info.ops["Note"] = [](engine::Component& c, const engine::Arg&) {
        auto& s = static_cast<Stopper&>(c);
        if (s.destroy)
            s.game_object().world()->destroy(s.game_object());
        else
            s.anim->set_enabled(false);
    };
    engine::Registry::global().add(std::move(info));
}

TEST_F(FreezeTest, AnEventThatDisablesTheAnimatorStopsItAtThatEvent) {
    register_stopper();
    auto& stopper = hero.add_component<Stopper>();
    Animator& a = animate("ctrl/move.json");
    stopper.anim = &a;
    a.advance(1.0);
    // The event at 0.2 disables the animator in the middle of the step, and the remaining 0.8 s is
    // discarded.
    EXPECT_DOUBLE_EQ(a.state_time(), 0.2);
    a.set_enabled(true);
    a.advance(0.4);
    // 0.2 + 0.4 would reach 0.6. Firing the event at 0.2 a second time would have left the clock
    // at 0.2.
    EXPECT_DOUBLE_EQ(a.state_time(), 0.5) << "continues from the event and stops at the next";
}

TEST_F(FreezeTest, AnEventThatDestroysTheObjectEndsTheStep) {
    register_stopper();
    auto& stopper = hero.add_component<Stopper>();
    stopper.destroy = true;
    Animator& a = animate("ctrl/move.json");
    a.advance(1.0);
    // The reference is still valid because collect_garbage has not run: the component is dead but
    // its memory remains.
    EXPECT_FALSE(a.alive());
    EXPECT_EQ(world.find("Stage/Hero"), nullptr);
}
