// The frame order of the runtime, scene loads by name, calls and sequences by name, and the
// trace events the engine writes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/examples/demo.h"
#include "engine/io/describe.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

using namespace engine;

namespace {

// Shared by the Stepper hooks and the systems the tests add, so one list holds the order across
// both. Tests compare the whole list, so an entry left from an earlier frame fails them: SetUp
// clears it, and tests clear it again between phases.
std::vector<std::string> g_log;

// Logs every hook and the steps of its sequence, so the frame order can be read back.
struct Stepper : Component {
    void start() override { g_log.push_back("start"); }
    void fixed_update() override { g_log.push_back("fixed"); }
    void update() override {
        g_log.push_back("update");
        // Starts the sequence on the first update and not again. Tests that don't want seq0 and
        // seq1 in the log set launched to true before the first frame.
        if (!launched) {
            launched = true;
            // The name is looked up among the sequences described for Stepper, so this depends on
            // the registration in SetUpTestSuite.
            start_sequence("Seq");
        }
    }
    void late_update() override { g_log.push_back("late"); }
    void Note() { g_log.push_back("call"); }
    Sequence Seq() {
        g_log.push_back("seq0");
        co_await engine::wait(0.0);
        g_log.push_back("seq1");
    }
    bool launched = false;
};

class RuntimeTest : public ::testing::Test {
protected:
    // Runs once for the suite, before the first Runtime is made. Without the describe call, "Note"
    // and "Seq" would be plain C++ methods that invoke and start_sequence could not find by name.
    static void SetUpTestSuite() {
        register_engine_types();
        examples::DemoDirector::describe_type();
        describe<Stepper>("Stepper").op("Note", &Stepper::Note).sequence("Seq", &Stepper::Seq).add();
    }
    void SetUp() override {
        g_log.clear();
        Runtime::Options o;
        o.assets_root = std::string(FORESIGHT_SOURCE_DIR) + "/assets";
        o.in_memory_store = true;
        o.headless = true;
        rt = std::make_unique<Runtime>(o);
        // Copies each event, so a test can still read it after the frame that wrote it.
        rt->trace().add_sink([this](const nlohmann::json& e) { trace.push_back(e); });
    }
    // Picks the events of one kind in the order written. An event without a name gives its whole
    // JSON text instead, so a failed comparison shows what arrived.
    std::vector<std::string> names(const std::string& ev) {
        std::vector<std::string> out;
        for (auto& e : trace)
            if (e["ev"] == ev) out.push_back(e.contains("name") ? e["name"].get<std::string>() : e.dump());
        return out;
    }
    std::unique_ptr<Runtime> rt;
    std::vector<nlohmann::json> trace;
};

TEST_F(RuntimeTest, OneFrameRunsItsStepsInOrder) {
    rt->world().create("S").add_component<Stepper>();
    rt->frame(0.02);
    // start, one fixed step (0.02 s), update, the sequence's zero wait is due in step 6, late.
    EXPECT_EQ(g_log, (std::vector<std::string>{"start", "fixed", "update", "seq0", "seq1", "late"}));
    g_log.clear();
    // Start has already run and the sequence has finished, so the second frame shows just the
    // hooks that don't depend on game time.
    rt->clock().set_time_scale(0);
    rt->frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update", "late"}));  // no fixed step at time scale 0
}

// A renderer that says, as told, that it drew stand-ins beneath a scene's opening curtain.
struct CurtainRenderer : Renderer {
    void render(World&, Vec2) override {}
    bool capture_png(const std::filesystem::path&, Vec2) override { return false; }
    bool holding_curtain() const override { return holding; }
    // Counts the calls instead of drawing, which lets the test tell a held frame from one that was
    // merely skipped.
    void hold_frame(World&, Vec2) override { ++held; }
    bool holding = false;
    int held = 0;
};

TEST_F(RuntimeTest, AFrameOnlyDrawsWhileTheCurtainIsHeldForPicturesAndNotForLong) {
    CurtainRenderer renderer;
    rt->set_renderer(&renderer);
    rt->world().create("S").add_component<Stepper>().launched = true;
    // The hooks not named here stay empty, so this system takes part in the render step alone. Its
    // entry shows that a held frame skips the systems' drawing as well as the components' hooks.
    rt->add_system({.name = "draw", .render = [] { g_log.push_back("render"); }});
    // Uses up the one-time "start" entry, so the later comparisons begin at "fixed".
    rt->frame(0.02);
    g_log.clear();

    renderer.holding = true;  // the frame drawn last showed stand-ins under the curtain
    rt->frame(0.02);
    rt->frame(0.02);
    EXPECT_TRUE(g_log.empty());  // the world waits, shown again by the renderer
    EXPECT_EQ(renderer.held, 2);
    // One ordinary frame has run and two were held: 0.02 s, where counting the held frames would
    // give 0.06 s.
    EXPECT_DOUBLE_EQ(rt->clock().game_time(), 0.02);                    // and so does its clock

    renderer.holding = false;  // the exact pictures landed
    g_log.clear();
    // The held time is not made up afterwards: one fixed step runs here, not three.
    rt->frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"fixed", "update", "late", "render"}));

    // Pictures that never land do not keep the curtain up.
    renderer.holding = true;
    rt->frame(0.02);
    // The limit is counted in real time. The two frames around this sleep pass in just 0.04 s
    // between them and the game clock stands still, so the test has to wait; the extra 0.05 s puts
    // it past the limit.
    std::this_thread::sleep_for(std::chrono::duration<double>(kLongestCurtainHold + 0.05));
    g_log.clear();
    rt->frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"fixed", "update", "late", "render"}));
    // The renderer lives on this test's stack while the runtime belongs to the fixture and
    // outlives it, so the pointer is taken back first. The checks above are EXPECTs, which carry
    // on after a failure; an ASSERT would return before this line.
    rt->set_renderer(nullptr);
}

TEST_F(RuntimeTest, AddedSystemsTakePartInTheStepsTheyAskedForInOrder) {
    rt->world().create("S").add_component<Stepper>().launched = true;
    rt->add_system({.name = "every",
                    .begin_frame = [] { g_log.push_back("every.begin"); },
                    .fixed_step = [](double s) { g_log.push_back("every.fixed " + std::to_string(s)); },
                    .update = [] { g_log.push_back("every.update"); },
                    .late_step = [] { g_log.push_back("every.late"); },
                    .render = [] { g_log.push_back("every.render"); }});
    rt->add_system({.name = "fixed_only", .fixed_step = [](double) { g_log.push_back("fixed_only"); }});
    rt->frame(0.04);  // two fixed steps
    // Both systems take the first fixed step before either takes the second, in the order they
    // were added and after the components' own hook. The step arrives as 0.02, which to_string
    // writes with six decimals.
    EXPECT_EQ(g_log, (std::vector<std::string>{"every.begin", "start",
                                               "fixed", "every.fixed 0.020000", "fixed_only",
                                               "fixed", "every.fixed 0.020000", "fixed_only",
                                               "update", "every.update", "late", "every.late", "every.render"}));
}

TEST_F(RuntimeTest, DelayedCallByNameIsTracedAndDroppedWithItsOwner) {
    auto& s = rt->world().create("S").add_component<Stepper>();
    s.launched = true;
    s.invoke("Note", 0.05);
    auto& doomed = rt->world().create("D").add_component<Stepper>();
    doomed.launched = true;
    doomed.invoke("Note", 0.05);
    // Destroyed while its call is still pending. Were the call kept, the count below would be 2.
    rt->world().destroy(doomed.game_object());
    // Three frames of 1/60 s add up to 0.05 s, right on the due time, where rounding could decide
    // either way. The fourth brings the clock to about 0.067 s, clearly past it.
    for (int i = 0; i < 4; ++i) rt->frame(1.0 / 60);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "call"), 1);
    EXPECT_EQ(names("call"), std::vector<std::string>{"Note"});
    // An unknown name throws at once, not when the delay runs out.
    EXPECT_THROW(s.invoke("Nope", 1), std::logic_error);
}

TEST_F(RuntimeTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsKeptObjects) {
    auto& kept = rt->world().create("Kept");
    rt->world().keep_across_loads(kept);
    rt->world().create("Gone");
    // This only asks for the load; the world stays as it is until the next frame ends.
    rt->load_scene("demo");  // any case
    EXPECT_NE(rt->world().find("Gone"), nullptr);  // not yet
    rt->frame(1.0 / 60);
    EXPECT_EQ(rt->world().find("Gone"), nullptr);
    EXPECT_NE(rt->world().find("Kept"), nullptr);
    EXPECT_NE(rt->world().find("Demo/Ball"), nullptr);
    // The active name is the scene's own spelling, not the "demo" that was asked for.
    EXPECT_EQ(rt->active_scene_name(), "Demo");
    EXPECT_EQ(names("scene"), std::vector<std::string>{"Demo"});
    EXPECT_THROW(rt->load_scene("NoSuchScene"), SceneError);
}

TEST_F(RuntimeTest, TraceCarriesFrameAndBothTimes) {
    rt->frame(0.5);  // capped at 0.1
    rt->clock().set_time_scale(0);
    rt->store().write("K", 3);
    rt->store().flush();
    // Guards the indexing below. The frame itself wrote no event in this empty world, so the time
    // scale change comes first.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0]["ev"], "timescale");
    EXPECT_EQ(trace[0]["f"], 1);
    // Events written between frames carry the number and times of the frame just run. Both times
    // agree because the scale was still 1 during it.
    EXPECT_DOUBLE_EQ(trace[0]["t"].get<double>(), 0.1);
    EXPECT_DOUBLE_EQ(trace[0]["gt"].get<double>(), 0.1);
    EXPECT_EQ(trace[1]["ev"], "pref");
    EXPECT_EQ(trace[1]["key"], "K");
    EXPECT_EQ(trace[1]["value"], 3);
    EXPECT_EQ(trace[2]["ev"], "flush");
}

TEST_F(RuntimeTest, ErrorsInHooksAreReportedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("kaboom"); }
    };
    rt->world().create("T").add_component<Thrower>();
    rt->world().create("S").add_component<Stepper>();
    rt->frame(1.0 / 60);
    // One throwing update gives one error, and frame() returns normally instead of passing the
    // exception on.
    ASSERT_EQ(rt->errors().size(), 1u);
    EXPECT_NE(rt->errors()[0].find("kaboom"), std::string::npos);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "update"), g_log.end());
}

}  // namespace

namespace {

TEST_F(RuntimeTest, AnchorsFollowTheScreenShape) {
    auto& canvas = rt->world().create("Canvas");
    canvas.add_component<Canvas>().reference_resolution = {1920, 1080};
    auto& corner = canvas.create_child("corner");
    auto& a = corner.add_component<Anchor>();
    a.anchor = {1, 1};
    a.offset = {-100, -50};
    struct Case {
        Vec2 screen;
        float x;
    };
    // The canvas keeps its height of 1080 and takes its width from the screen's shape. At 960x720
    // it is 1080 * 960 / 720 = 1440 wide, so the right edge is at 720 and the offset of -100 gives
    // 620. At 1560x720 the width is 2340, giving 1170 - 100 = 1070. The y is 540 - 50 = 490 for
    // each shape.
    for (Case c : {Case{{1280, 720}, 860}, Case{{960, 720}, 620}, Case{{1560, 720}, 1070}}) {
        rt->set_screen_size(c.screen);
        rt->frame(1.0 / 60);
        EXPECT_NEAR(corner.transform().world_position().x, c.x, 0.5) << c.screen.x;
        EXPECT_NEAR(corner.transform().world_position().y, 490, 0.5);
    }
}

TEST_F(RuntimeTest, HotkeysPressTheTopmostButtonWithThatKey) {
    auto& low = rt->world().create("Low");
    low.add_component<Canvas>().sorting_order = 0;
    auto& high = rt->world().create("High");
    high.add_component<Canvas>().sorting_order = 3;
    std::vector<std::string> pressed;
    auto add = [&](GameObject& parent, const std::string& name, const std::string& key) -> Button& {
        auto& b = parent.create_child(name).add_component<Button>();
        b.hotkey = key;
        // The listener runs during a later frame, after this lambda has returned, so it holds its
        // own copy of the name and refers only to the list that outlives it.
        b.add_listener([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    add(low, "btn_Play", "enter");
    auto& next = add(high, "btn_Next", "enter");
    add(low, "btn_Happy", "1");
    rt->input().queue_key(Key::Enter);
    rt->input().queue_key(Key::Choice1);
    rt->frame(1.0 / 60);
    // Enter matches a button on both canvases and goes to the one with sorting order 3, not to
    // both. Key 1 has a single match, on the lower canvas, which the upper one does not block.
    EXPECT_EQ(pressed, (std::vector<std::string>{"btn_Next", "btn_Happy"}));
    // An inactive button no longer claims its key, so Enter falls through to the canvas below.
    next.game_object().set_active(false);
    rt->input().queue_key(Key::Enter);
    rt->frame(1.0 / 60);
    EXPECT_EQ(pressed.back(), "btn_Play");
}

// A button fires on release over the button the pointer went down on; anything else
// cancels. Screen 1920x1080 on a 1920x1080 canvas: pixel = canvas point + (960, 540).
TEST_F(RuntimeTest, ButtonsFireOnReleaseOverTheButtonPressed) {
    // A sits at x -300 and B at 300, so their pixels are 660 and 1260. The outside point lies
    // midway between them and 440 pixels off their row.
    const Vec2 on_a{660, 540}, on_b{1260, 540}, outside{960, 100};
    struct Case {
        const char* name;
        Vec2 down, up;
        bool a_usable;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"press and release on A", on_a, on_a, true, {"A"}},
        {"slide from A to B", on_a, on_b, true, {}},
        {"slide from outside onto A", outside, on_a, true, {}},
        {"A switched off while held", on_a, on_a, false, {}},
    };
    rt->set_screen_size({1920, 1080});
    std::vector<std::string> fired;
    auto setup = [&](const std::string& name, GameObject& canvas, float x) -> Button& {
        auto& o = canvas.create_child(name);
        o.transform().set_local_position({x, 0, 0});
        auto& b = o.add_component<Button>();
        b.add_listener([&fired, name] { fired.push_back(name); });
        return b;
    };
    for (const Case& c : cases) {
        fired.clear();
        auto& canvas = rt->world().create("Canvas");
        canvas.add_component<Canvas>();
        Button& a = setup("A", canvas, -300);
        setup("B", canvas, 300);
        rt->input().queue_press_at(c.down);
        rt->frame(1.0 / 60);
        EXPECT_TRUE(fired.empty()) << c.name << ": fired on the way down";
        // Picks out the cases where the press began on A. Both sides come from the same constant,
        // so exact comparison of floats works here.
        if (c.down.x == on_a.x) {
            EXPECT_FLOAT_EQ(a.transform().local_scale().x, 0.94f) << c.name << ": no pressed look";
        }
        // Changed between the press and the release, so the fourth case has A held when it stops
        // being usable: it must not fire, yet its scale must still return to 1.
        a.interactable = c.a_usable;
        rt->input().queue_move_to(c.up);
        rt->input().queue_release_at(c.up);
        rt->frame(1.0 / 60);
        EXPECT_EQ(fired, c.fired) << c.name;
        EXPECT_FLOAT_EQ(a.transform().local_scale().x, 1.0f) << c.name << ": look not put back";
        // Each case builds its own canvas with buttons at the same points. Leaving this one active
        // would put its A and B under the next case's pointer too.
        canvas.set_active(false);
    }
    // A tap (at a point, or on a button by name) is a press and a release in one frame.
    fired.clear();
    auto& canvas = rt->world().create("Canvas");
    canvas.add_component<Canvas>();
    setup("B", canvas, 300);
    rt->input().queue_tap_at(on_b);
    rt->input().queue_tap_on("B");
    rt->frame(1.0 / 60);
    // Two taps queued for one frame both count; they are not merged into one.
    EXPECT_EQ(fired, (std::vector<std::string>{"B", "B"}));
}

}  // namespace
