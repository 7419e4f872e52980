// Level 28, the magpie and the diamonds: the flying magpie keeps level and sags by half a unit
// at step 22, the walkers go only while their steps let them, and the two repositionings add
// to where the girl and the policeman already stand.
#include <gtest/gtest.h>

#include "game/levels/level28/Level28.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;

class Level28Live : public test_support::LiveLevel {
protected:
    Level28Live() : LiveLevel("Level28") {}
    void SetUp() override {
        LiveLevel::SetUp();
        auto* script = at("Level28").get_component<game::Level28>();
        speed_s1 = script->speed_S1;
        speed = script->speed_S5;
    }
    // Runs until the `nth` trigger `name` on the character `who` (below Characters/, or a root).
    void run_to(const std::string& who, const std::string& name, int nth = 1) {
        const std::string obj = who == "anim_Fade" ? who : "Characters/" + who;
        for (int n = 0; n < 60 * 60; ++n) {
            size_t from = seen.size();
            rt.frame(kLiveFrame);
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i]["ev"] == "trigger" && seen[i]["obj"] == obj && seen[i]["name"] == name && --nth == 0) return;
        }
        FAIL() << "no trigger " << name << " on " << who;
    }
    engine::Vec3 at_(const char* who) { return pos(std::string("Characters/") + who); }
    float speed_s1 = 0, speed = 0;
    const float tol = 3 * kLiveFrame;
};

TEST_F(Level28Live, MagpieFliesLevelAndSagsHalfAUnitAtStep22) {
    ASSERT_GT(speed_s1, 0);
    run_to("s1", "2");  // step 15: the flying guise sets off
    engine::Vec3 start = at_("s1");
    run_to("s1", "3");  // step 17, 1.3 s later
    EXPECT_NEAR(at_("s1").x - start.x, speed_s1 * 1.3f, speed_s1 * tol);
    EXPECT_FLOAT_EQ(at_("s1").y, start.y);
    run(0.2);  // step 18 clears its mover 0.1 s after the snatch
    engine::Vec3 hover = at_("s1");
    EXPECT_NEAR(hover.x - start.x, speed_s1 * 1.4f, speed_s1 * tol);
    run_to("s1", "4");  // step 21: it hovered on the ring since
    EXPECT_FLOAT_EQ(at_("s1").x, hover.x);
    run(0.5);  // past step 22
    EXPECT_NEAR(at_("s1").y, start.y - 0.5f, 1e-4f);
    EXPECT_NEAR(at_("s1").x - hover.x, speed_s1 * 0.5f, speed_s1 * tol);
    run(1.0);
    EXPECT_NEAR(at_("s1").y, start.y - 0.5f, 1e-4f);  // the level flight keeps the new height
    EXPECT_EQ(at_("s1").z, 0.0f);
}

TEST_F(Level28Live, WalksAreTimedAndTheMovesAddToWhereTheyStand) {
    run_to("anim_Fade", "1");  // step 23, before the first repositioning
    float girl = at_("s2").x, cop = at_("s6").x;
    run_to("s6", "1");  // step 25: step 24 moved her 2 to the right; now he walks
    EXPECT_NEAR(at_("s2").x, girl + 2, 1e-4f);
    EXPECT_FLOAT_EQ(at_("s2").y, pos("point_Target_1").y);
    run_to("s6", "2");  // 4 s of walking from beyond the widest screen, short of point_Target_2
    EXPECT_NEAR(at_("s6").x - cop, 4.0f * speed, speed * tol);
    cop = at_("s6").x;
    run_to("s2", "10");  // her 1.7 s walk towards point_Target_1, stopping short
    EXPECT_NEAR(at_("s2").x - (girl + 2), 1.7f * speed, speed * tol);
    EXPECT_LT(at_("s2").x, pos("point_Target_1").x);
    girl = at_("s2").x;
    run_to("s2", "1");  // step 34: both moved on from where they stood
    EXPECT_NEAR(at_("s2").x, girl + 4, 1e-4f);
    EXPECT_NEAR(at_("s6").x, cop + 2, 1e-4f);
    cop = at_("s6").x;
    run_until("predict", "open", true);
    EXPECT_FLOAT_EQ(at_("s6").x, cop);  // he waits in hiding until after the choice
    run(1.0);
    rt.input().queue_tap_on("btn_Sad");
    run_until("result");
    EXPECT_NEAR(at_("s6").x - cop, 0.8f * speed, speed * tol);  // the chase after the choice
}

}  // namespace
