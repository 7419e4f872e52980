// Level 3, the quarrel: the heart's pieces brought home in slow motion (sent 0.3 s of real time
// apart at 0.18 of their speed, the pace back to 1 1.5 s after the last, each piece turned at
// once and then moved in the plane only, staying home once there), and the pause panel over
// that slow return: the game stays frozen while it is open, and closing it resumes at the pace
// the story is in by then.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "game/level_play/Manager_Canvas.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

class Level3Live : public test_support::LiveLevel {
protected:
    Level3Live() : LiveLevel("Level3") {}
    // Runs until sequence `name` starts, choosing the happy ending on the way.
    void run_to_seq(const std::string& name) {
        for (int n = 0; n < 60 * 120; ++n) {
            size_t from = seen.size();
            rt.frame(kLiveFrame);
            for (size_t i = from; i < seen.size(); ++i) {
                if (seen[i]["ev"] == "predict" && seen[i]["open"] == true) game::Manager_Canvas::Instance->Set_Btn_Predict(1);
                if (seen[i]["ev"] == "seq" && seen[i]["name"] == name) return;
            }
        }
        FAIL() << "no sequence " << name;
    }
};

TEST_F(Level3Live, TheHeartComesHomePieceByPieceInSlowMotionAndStaysThere) {
    engine::GameObject& heart = at("anim_Camera/heart_Break");
    std::vector<engine::GameObject*> pieces;
    for (auto& c : heart.children()) pieces.push_back(c.get());
    ASSERT_EQ(pieces.size(), 5u) << "exactly five: the fifth home is the last one flying";
    run_to_seq("S1_Quat");
    std::vector<engine::Vec3> home;
    for (auto* p : pieces) home.push_back(p->transform().world_position());

    run_to_seq("Heart");  // the pieces lie broken on the floor
    const double sent_from = rt.clock().real_time();
    std::vector<engine::Vec3> lying;
    for (auto* p : pieces) {
        lying.push_back(p->transform().world_position());
        EXPECT_GT(engine::distance(lying.back().xy(), home[lying.size() - 1].xy()), 1.0f) << p->name() << " had fallen";
        auto* body = p->get_component<engine::Rigidbody2D>();
        EXPECT_EQ(body->body_type(), engine::BodyType::Kinematic);
        EXPECT_TRUE(body->freeze_rotation());
        EXPECT_FALSE(p->get_component<engine::PolygonCollider2D>()->enabled());
    }
    EXPECT_FLOAT_EQ(static_cast<float>(rt.clock().time_scale()), 0.18f);

    // Each piece sets off (turned upright at once) 0.3 s of real time after the one before,
    // moving 0.18 of its speed a frame; none moves before its turn.
    std::vector<double> set_off(pieces.size(), -1);
    bool slow_steps_checked = false;
    for (int n = 0; n < 60 * 3; ++n) {
        std::vector<engine::Vec3> before;
        for (auto* p : pieces) before.push_back(p->transform().world_position());
        rt.frame(kLiveFrame);
        for (size_t i = 0; i < pieces.size(); ++i) {
            engine::Vec3 now = pieces[i]->transform().world_position();
            float moved = engine::distance(now.xy(), before[i].xy());
            if (set_off[i] < 0 && moved > 1e-4f) {
                set_off[i] = rt.clock().real_time() - sent_from;
                EXPECT_NEAR(pieces[i]->transform().world_rotation(), 0, 1e-3) << pieces[i]->name();
                EXPECT_FLOAT_EQ(now.z, 0);
                const float speed = 10;  // the scene's Move_Heart speed
                if (rt.clock().time_scale() < 1 && !slow_steps_checked) {
                    EXPECT_NEAR(moved, speed * 0.18f * kLiveFrame, 1e-3) << "a frame's step in slow motion";
                    slow_steps_checked = true;
                }
            }
        }
    }
    EXPECT_TRUE(slow_steps_checked);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(set_off[i], 0);
        // Sent in the frame of its turn; it moves from the next frame on.
        EXPECT_NEAR(set_off[i] - set_off[0], 0.3 * static_cast<double>(i), kLiveFrame + 1e-6);
    }

    // The fifth home tells the level; every piece is home and, kinematic and stopped, stays.
    bool told = false;
    for (auto& e : seen) told = told || (e["ev"] == "seq" && e["name"] == "Slow_Heart_Complete");
    if (!told) run_to_seq("Slow_Heart_Complete");
    run(1.5);  // before she walks up and takes the heart
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Vec3 now = pieces[i]->transform().world_position();
        EXPECT_LT(engine::distance(now.xy(), home[i].xy()), 0.05f) << pieces[i]->name();
    }
}

// The pause panel over the slow return, both orders: opened during it and closed during it,
// and opened during it and closed once it has ended.
struct PauseCase {
    const char* name;
    double open_after;   // real seconds after the return began
    double close_after;  // real seconds after opening
    double scale_at_close;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class Level3Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Level3Pause, FrozenWhileOpenThenTheStorysPace) {
    const PauseCase& c = GetParam();
    auto r = run_game("until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil seq name=Heart within 30\nwait " +
                          std::to_string(c.open_after) + "\ntap btn_Pause\nwait " + std::to_string(c.close_after) +
                          "\ntap btn_ExitPause\nuntil result within 40\n",
                      {"--via", "Start", "--scene", "Level3", "--seed", "1"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json heart = only(r, "seq", "name", "Heart");
    json open = only(r, "click", "obj", "Manager_Canvas/Canvas_HUD/btn_Pause");
    json close = only(r, "click", "obj", "Manager_Canvas/Canvas_Panels/panel_Pause/Board/btn_ExitPause");

    std::vector<json> scales;
    for (auto& e : events(r, "timescale"))
        if (frame(e) >= frame(heart)) scales.push_back(e);
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.front()["value"].get<double>(), 0.18, 1e-6);
    // From the opening to the closing only 0 is in force, and game time stands still; the
    // closing frame hands back the story's pace of that moment.
    double at_close = -1;
    for (auto& e : scales) {
        if (frame(e) < frame(open) || frame(e) > frame(close)) continue;
        if (frame(e) < frame(close)) {
            EXPECT_EQ(e["value"].get<double>(), 0.0) << "at " << t(e) << " s";
        }
        at_close = e["value"].get<double>();
    }
    EXPECT_NEAR(at_close, c.scale_at_close, 1e-6);
    EXPECT_DOUBLE_EQ(gt(close), gt(open));
    if (c.scale_at_close < 1) {
        // Still in slow motion at the close: the pace goes back to 1 on real time, 1.5 s after
        // the last of the five pieces was sent.
        std::vector<json> ones;
        for (auto& e : scales)
            if (e["value"].get<double>() == 1.0) ones.push_back(e);
        ASSERT_FALSE(ones.empty());
        EXPECT_GT(frame(ones.front()), frame(close));
        expect_after(ones.front(), heart, 0.3 * 5 + 1.5, t, "the pace back to 1, real time");
    }
    EXPECT_EQ(only(r, "result")["right"], true);
}

INSTANTIATE_TEST_SUITE_P(Orders, Level3Pause,
                         ::testing::Values(PauseCase{"ClosedDuringTheReturn", 0.5, 1.0, 0.18},
                                           PauseCase{"ClosedAfterItsEnd", 0.5, 4.0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
