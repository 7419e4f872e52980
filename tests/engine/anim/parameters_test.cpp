// Parameters and transitions: triggers, integers, any-state transitions, update mode, the
// trace and the warnings for unknown names.
#include <gmock/gmock.h>

#include "anim_test_support.h"

using namespace anim_test;
using engine::Animator;
using ::testing::HasSubstr;

using TriggerTest = AnimFixture;

// Drives an Animator by hand: a test sets triggers or integers, calls advance with a time step and
// reads back the current state. Setting a parameter just records it; transitions are considered
// inside advance, so a state change shows after the next one. Before the first advance the state
// name is empty, though parameters can already be set and read. The fixture gives each test a new
// world and Animator, so no trigger is left over from another test. The last tests read the
// world's trace and stderr instead of the state.
TEST_F(TriggerTest, FirstAdvanceEntersTheDefaultState) {
    Animator& a = animate("ctrl/triggers.json");
    EXPECT_EQ(a.current_state(), "");
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(TriggerTest, OneTransitionConsumesTheTrigger) {
    Animator& a = animate("ctrl/triggers.json");
    a.set_trigger("A");
    a.set_trigger("A");  // setting twice is still one trigger
    EXPECT_TRUE(a.is_trigger_set("A"));
    // This first advance enters the default state and takes the transition to One in the same
    // call.
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "One");
    EXPECT_FALSE(a.is_trigger_set("A"));
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "One") << "a consumed trigger must not take One -> Two as well";
}

// B is set too early and waits through Idle and One until the animator stands in Two, where it can
// be used.
TEST_F(TriggerTest, StaysSetUntilATransitionCanTakeIt) {
    Animator& a = animate("ctrl/triggers.json");
    a.set_trigger("B");  // only Two -> Idle takes B
    for (int i = 0; i < 3; ++i) a.advance(0.016);
    EXPECT_EQ(a.current_state(), "Idle");
    EXPECT_TRUE(a.is_trigger_set("B"));

    a.set_trigger("A");
    a.advance(0.016);
    // The step from Idle to One used up A, so One -> Two needs it set again.
    a.set_trigger("A");
    a.advance(0.016);
    // Two is reached with B already waiting, yet B is not used in the same advance; it takes the
    // next one.
    EXPECT_EQ(a.current_state(), "Two");
    EXPECT_TRUE(a.is_trigger_set("B"));
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "Idle");
    EXPECT_FALSE(a.is_trigger_set("B"));
}

TEST_F(TriggerTest, ResetTriggerClearsIt) {
    Animator& a = animate("ctrl/triggers.json");
    a.set_trigger("A");
    a.reset_trigger("A");
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(TriggerTest, ANewControllerStartsOver) {
    Animator& a = animate("ctrl/triggers.json");
    a.set_trigger("A");
    a.advance(0.016);
    a.controller = library.controller("ctrl/integers.json");
    // The old state is forgotten as soon as the controller is replaced, not at the next advance.
    EXPECT_EQ(a.current_state(), "");
    a.advance(0.016);
    EXPECT_EQ(a.current_state(), "Calm");
    EXPECT_EQ(a.get_integer("Mood"), 1);
}

using IntegerTest = AnimFixture;

TEST_F(IntegerTest, ConditionsPickTheState) {
    Animator& a = animate("ctrl/integers.json");
    EXPECT_EQ(a.get_integer("Mood"), 1) << "the default from the file";
    EXPECT_EQ(a.get_integer("Level"), 0);
    struct Step {
        const char* param;
        int value;
        const char* state;
    };
    // The steps run on one Animator and build on each other, so their order matters. When Level
    // becomes 1, Mood is still 9, which completes the pair of conditions for Angry; the last step
    // lowers Mood to 5 while Level stays 1.
    const Step steps[] = {
        {"Mood", 2, "Happy"},   // equals
        {"Mood", 3, "Calm"},    // not_equals
        {"Mood", -4, "Sad"},    // less
        {"Mood", 0, "Calm"},    // greater
        {"Mood", 9, "Calm"},    // greater, but Level is not 1: both conditions must hold
        {"Level", 1, "Angry"},  //
        {"Mood", 5, "Calm"},    // less
    };
    for (const Step& s : steps) {
        a.set_integer(s.param, s.value);
        a.advance(0.016);
        EXPECT_EQ(a.current_state(), s.state) << s.param << " = " << s.value;
        // Unlike a trigger, an integer keeps its value after a transition has used it.
        EXPECT_EQ(a.get_integer(s.param), s.value);
    }
}

using AnyStateTest = AnimFixture;

TEST_F(AnyStateTest, DoesNotReenterItsOwnStateUnlessToSelf) {
    Animator& a = animate("ctrl/any.json");
    a.set_trigger("Hit");
    a.advance(0.1);
    ASSERT_EQ(a.current_state(), "Hurt");
    // The transition is taken before time is added, so Hurt receives the whole 0.1 s step.
    EXPECT_DOUBLE_EQ(a.state_time(), 0.1);

    a.set_trigger("Hit");
    a.advance(0.1);
    EXPECT_EQ(a.current_state(), "Hurt");
    EXPECT_DOUBLE_EQ(a.state_time(), 0.2) << "no re-entry without to_self";
    EXPECT_TRUE(a.is_trigger_set("Hit")) << "a blocked transition leaves its trigger set";

    a.advance(0.4);  // Hurt ends and goes on to Idle; the waiting Hit is taken at the next advance
    // Transitions are not looked at again after the clip's end has changed the state, so Hit is
    // still waiting here although Idle could take it.
    EXPECT_EQ(a.current_state(), "Idle");
    a.advance(0.1);
    EXPECT_EQ(a.current_state(), "Hurt");
    EXPECT_FALSE(a.is_trigger_set("Hit"));

    a.set_trigger("Poke");
    a.advance(0.5);
    ASSERT_EQ(a.current_state(), "Poked");
    a.set_trigger("Poke");
    a.advance(0.25);
    EXPECT_EQ(a.current_state(), "Poked");
    // Running on from 0.5 would give 0.75; reading 0.25 shows that the clock restarted at
    // re-entry.
    EXPECT_DOUBLE_EQ(a.state_time(), 0.25) << "to_self re-enters the state";
    EXPECT_FALSE(a.is_trigger_set("Poke"));
}

TEST_F(AnyStateTest, UpdateModeComesFromTheControllerUnlessOverridden) {
    Animator& a = animate("ctrl/any.json");
    EXPECT_EQ(a.update_mode(), Animator::UpdateMode::Real);
    a.update_mode_override = Animator::UpdateMode::Game;
    EXPECT_EQ(a.update_mode(), Animator::UpdateMode::Game);
    a.controller = library.controller("ctrl/triggers.json");
    // any.json gave Real, so the Game read below must come from the new controller once the
    // override is emptied.
    a.update_mode_override.reset();
    EXPECT_EQ(a.update_mode(), Animator::UpdateMode::Game) << "game time is the default";
}

using ParameterTraceTest = AnimFixture;

TEST_F(ParameterTraceTest, SetsAreTracedWithTheObjectPath) {
    std::vector<nlohmann::json> lines;
    world.trace().add_sink([&](const nlohmann::json& j) { lines.push_back(j); });
    Animator& a = animate("ctrl/integers.json");
    a.set_integer("Mood", 2);
    // The second animator sits on the parent, so its path is "Stage" and the two trace lines can
    // be told apart by object.
    auto& b = stage.add_component<Animator>();
    b.controller = library.controller("ctrl/triggers.json");
    b.set_trigger("A");
    // Exactly two lines: adding an Animator or giving it a controller traces nothing. ASSERT,
    // because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ev"], "int");
    EXPECT_EQ(lines[0]["obj"], "Stage/Hero");
    EXPECT_EQ(lines[0]["name"], "Mood");
    EXPECT_EQ(lines[0]["value"], 2);
    EXPECT_EQ(lines[1]["ev"], "trigger");
    EXPECT_EQ(lines[1]["obj"], "Stage");
    EXPECT_EQ(lines[1]["name"], "A");
}

TEST_F(ParameterTraceTest, UnknownNamesDoNothingButWarnOnce) {
    Animator& a = animate("ctrl/triggers.json");
    // The first advance comes before the capture, so the captured text holds just what the calls
    // below print.
    a.advance(0.016);
    testing::internal::CaptureStderr();
    a.set_trigger("Jump");
    a.set_trigger("Jump");
    a.set_integer("Jump", 3);
    EXPECT_EQ(a.get_integer("Jump"), 0);
    a.set_integer("A", 1);  // a trigger, not an integer
    std::string err = testing::internal::GetCapturedStderr();
    // Five calls give two lines. Four of them name 'Jump' and share one warning, even though they
    // mix triggers with integers; the fifth is about 'A' having the wrong kind.
    EXPECT_EQ(err,
              "ANIM: Stage/Hero: controller ctrl/triggers.json has no parameter 'Jump'\n"
              "ANIM: Stage/Hero: parameter 'A' of controller ctrl/triggers.json is a trigger, not an integer; "
              "integer ignored\n");
    EXPECT_FALSE(a.has_parameter("Jump"));
    EXPECT_TRUE(a.has_parameter("A"));
    a.advance(0.016);
    // Had set_integer("A", 1) set the trigger, this advance would have gone to One.
    EXPECT_EQ(a.current_state(), "Idle");
}
